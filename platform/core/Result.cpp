#include "platform/core/Result.h"

#include <ostream>

namespace platform {

std::ostream& operator<<(std::ostream& out, const Error& error) { return out << error.message(); }

namespace result_detail {

void ThrowNoValue(const Error& error) {
  throw BadResultAccess("the value of a result that holds an error was read: " + error.message());
}

void ThrowNoError() { throw BadResultAccess("the error of a result that holds a value was read"); }

}  // namespace result_detail

}  // namespace platform
