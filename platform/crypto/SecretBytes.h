#pragma once
// Handling of secret bytes: fresh random ones, and wiping ones no longer needed.

#include <cstdint>
#include <span>
#include <string>

namespace platform {

// Fills `out` from the system's cryptographic random source (IVs, salts).
// Throws CryptoError when the source cannot deliver.
void RandomBytes(std::span<uint8_t> out);

// Overwrites with zeros in a way the optimiser cannot drop, then empties.
void Wipe(std::string& secret);

}  // namespace platform
