// furbench picks its deliverable at run time; start-up reads it through
// builtDeliverable() exactly as the programs read their built one.
#pragma once

struct Deliverable;

void chooseDeliverable(const Deliverable& deliverable);
