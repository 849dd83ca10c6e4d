#include "tools/camsim/certificate.h"

#include <array>
#include <chrono>
#include <memory>
#include <random>
#include <stdexcept>

#include <gnutls/x509.h>

namespace plenvar::camsim {
namespace {

constexpr int kX509Version = 3;
constexpr std::chrono::hours kClockSkew{1};
constexpr std::chrono::days kValidity{365};

void Check(int result) {
  if (result < 0) throw std::runtime_error(std::string("cannot make a certificate: ") + gnutls_strerror(result));
}

template <typename T>
std::unique_ptr<T, void (*)(T*)> Create(int (*initialize)(T**), void (*release)(T*)) {
  T* object = nullptr;
  Check(initialize(&object));
  return {object, release};
}

template <typename T>
std::string ExportPem(int (*write)(T*, gnutls_x509_crt_fmt_t, void*, size_t*), T* object) {
  std::array<char, 4096> pem{};
  size_t size = pem.size();
  Check(write(object, GNUTLS_X509_FMT_PEM, pem.data(), &size));
  return pem.data();
}

}  // namespace

SCertificate MakeCertificate(const in_addr& address) {
  // An elliptic-curve key takes a millisecond to make, where RSA would take a good part of a second.
  const auto key = Create(gnutls_x509_privkey_init, gnutls_x509_privkey_deinit);
  Check(gnutls_x509_privkey_generate(key.get(), GNUTLS_PK_ECDSA, GNUTLS_CURVE_TO_BITS(GNUTLS_ECC_CURVE_SECP256R1), 0));

  // Clients look issuers up by name, so certificates that are trusted together need different ones.
  const std::string name = "camsim " + std::to_string(std::random_device()());
  const unsigned char serial = 1;
  using Clock = std::chrono::system_clock;

  const auto owner = Create(gnutls_x509_crt_init, gnutls_x509_crt_deinit);
  gnutls_x509_crt_t certificate = owner.get();
  Check(gnutls_x509_crt_set_version(certificate, kX509Version));
  Check(gnutls_x509_crt_set_serial(certificate, &serial, sizeof serial));
  Check(gnutls_x509_crt_set_activation_time(certificate, Clock::to_time_t(Clock::now() - kClockSkew)));
  Check(gnutls_x509_crt_set_expiration_time(certificate, Clock::to_time_t(Clock::now() + kValidity)));
  Check(gnutls_x509_crt_set_dn_by_oid(certificate, GNUTLS_OID_X520_COMMON_NAME, 0, name.data(), name.size()));
  Check(gnutls_x509_crt_set_subject_alt_name(certificate, GNUTLS_SAN_IPADDRESS, &address, sizeof address,
                                             GNUTLS_FSAN_SET));
  Check(gnutls_x509_crt_set_key(certificate, key.get()));
  Check(gnutls_x509_crt_sign2(certificate, certificate, key.get(), GNUTLS_DIG_SHA256, 0));

  return {ExportPem(gnutls_x509_crt_export, certificate), ExportPem(gnutls_x509_privkey_export, key.get())};
}

}  // namespace plenvar::camsim
