// Messages and failures as the readers hand them to their callers. A reader
// never prints or exits itself: it returns what went wrong, and the one
// process-ending policy of the programs (exitWithFailure) prints the messages
// on their streams and ends the process with the failure's status.
#pragma once

#include <string>
#include <vector>

#include "fur/failure.h"

using fur::Failure;
using fur::Message;
using fur::Stream;

// Prints every message on its stream, in order, and flushes both streams.
void printMessages(const std::vector<Message>& messages);

// Prints the failure's messages and ends the process with its exit status.
[[noreturn]] void exitWithFailure(const Failure& failure);
