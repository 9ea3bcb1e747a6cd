/*
 * Constructing the object does all the work: it picks a folder, sets both paths, then has Write
 * build the key and certificate in memory and save them. A failed check throws std::runtime_error
 * out of the constructor. The files last only as long as the object, so it must outlive whatever
 * still has to open them.
 */
#pragma once
// Test-only: a fresh self-signed certificate for 127.0.0.1 and its key,
// written as PEM files into a scratch folder that goes with the object. The
// certificate is its own authority, so a client that trusts its file
// verifies the server as it would a real one (peer and host name).

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace platform::testing {

class TestCertificate {
 public:
  TestCertificate() {
    static std::atomic<int> counter{0};
    // The process id separates test processes running at once and the counter separates objects
    // within one: process 4321 gets test_tls_4321_0, then test_tls_4321_1.
    folder_ = std::filesystem::temp_directory_path() /
              ("test_tls_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(folder_);
    certFile = (folder_ / "cert.pem").string();
    keyFile = (folder_ / "key.pem").string();
    Write();
  }
  ~TestCertificate() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  // A copy would share the folder, and the first one destroyed would delete the other's files.
  TestCertificate(const TestCertificate&) = delete;
  TestCertificate& operator=(const TestCertificate&) = delete;

  std::string certFile;  // also the authority to trust
  std::string keyFile;

 private:
  static void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
  }

  static void AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Issuer and subject are the same certificate because it signs itself.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    std::unique_ptr<X509_EXTENSION, decltype(&X509_EXTENSION_free)> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value),
                                                                        &X509_EXTENSION_free);
    // X509_add_ext stores a copy, so ext still frees its own; -1 appends.
    Check(ext != nullptr && X509_add_ext(cert, ext.get(), -1) == 1, "extension");
  }

  void Write() const {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), &EVP_PKEY_free);
    Check(key != nullptr, "key");
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
    Check(cert != nullptr, "certificate");
    // The field counts from zero, so 2 means X.509 v3, which extensions require.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Starting an hour back tolerates small clock differences.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // This copies the name, so the CN must already be in it.
    X509_set_issuer_name(cert.get(), name);
    AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1");
    // Signing comes last because the signature covers every field set above.
    Check(X509_sign(cert.get(), key.get(), EVP_sha256()) > 0, "signature");

    std::unique_ptr<FILE, decltype(&std::fclose)> certOut(std::fopen(certFile.c_str(), "wb"), &std::fclose);
    std::unique_ptr<FILE, decltype(&std::fclose)> keyOut(std::fopen(keyFile.c_str(), "wb"), &std::fclose);
    Check(certOut && keyOut, "files");
    Check(PEM_write_X509(certOut.get(), cert.get()) == 1, "certificate file");
    // No cipher is given, so the key is stored unencrypted and loads without a passphrase.
    Check(PEM_write_PrivateKey(keyOut.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1, "key file");
  }

  std::filesystem::path folder_;
};

}  // namespace platform::testing
