// The one selection a program is built with; FUR_BUILT_DELIVERABLE is set per
// program by the build (furdogDeliverable, furdog2Deliverable, ...).
#include "presets/presets.h"

#ifndef FUR_BUILT_DELIVERABLE
#error "FUR_BUILT_DELIVERABLE must name the deliverable this program is built as"
#endif

const Deliverable& builtDeliverable() { return FUR_BUILT_DELIVERABLE; }
