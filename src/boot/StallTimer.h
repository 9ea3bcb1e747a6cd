#pragma once
// How every boot request waits: until it is done or failed at network level,
// or until its download progress has not moved for `stallSeconds` of game
// time (a change of progress starts the count again).

#include <memory>

#include "platform/core/Routine.h"
#include "platform/web/WebRequest.h"

platform::Routine WaitWithStallTimer(std::shared_ptr<platform::WebRequest> request, double stallSeconds);
