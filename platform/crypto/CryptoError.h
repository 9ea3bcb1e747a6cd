#pragma once

#include <stdexcept>

namespace platform {

// A cipher or digest operation that cannot give a correct result: a key or
// IV of the wrong size, a ciphertext that is not whole blocks, padding that
// does not check out (wrong key or damaged data), a library failure. The
// message names the cause, never the bytes involved.
class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace platform
