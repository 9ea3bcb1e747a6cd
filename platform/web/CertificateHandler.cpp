#include "platform/web/CertificateHandler.h"

#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace platform {

bool CertificateHandler::PassesStandardValidation(const CertificateData& data) {
  if (!data.chainTrusted || data.chain.empty() || data.host.empty()) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(data.chain.front().data());
  X509* leaf = d2i_X509(nullptr, &p, static_cast<long>(data.chain.front().size()));
  if (leaf == nullptr) return false;
  std::string host = data.host;
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  int ok = X509_check_ip_asc(leaf, host.c_str(), 0);
  if (ok < 0) ok = 0;
  if (ok == 0) ok = X509_check_host(leaf, host.c_str(), host.size(), 0, nullptr) == 1 ? 1 : 0;
  X509_free(leaf);
  return ok == 1;
}

}  // namespace platform
