#pragma once
// The certificate hook of a web request: called during the TLS handshake of
// an https request with what the server presented. It can only refuse: a
// chain that the platform's own check refused stays refused, whatever the
// handler says, so no handler can accept every certificate. The authorities
// that check trusts are the system's, or those of
// WebRequest::SetTrustedAuthorities.

#include <string>
#include <vector>

namespace platform {

struct CertificateData {
  std::string host;                // the host name (or address) the request asked for
  std::vector<std::string> chain;  // DER, the server's certificate first, as it sent them
  bool chainTrusted = false;       // the platform's chain check: a trusted root, every validity period
};

class CertificateHandler {
 public:
  virtual ~CertificateHandler() = default;
  [[nodiscard]] virtual bool ValidateCertificate(const CertificateData& certificateData) = 0;

  // The platform's standard validation: a trusted chain whose server
  // certificate names the host (a DNS name, or an IP address for an address).
  [[nodiscard]] static bool PassesStandardValidation(const CertificateData& certificateData);
};

}  // namespace platform
