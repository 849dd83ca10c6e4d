#include "tests/tools/camsim/transfer.h"

#include <memory>

namespace plenvar::test {
namespace {

struct SReceiver {
  SOutcome outcome;
  size_t leaveAfterChunks = 0;
};

size_t OnData(char* data, size_t, size_t size, SReceiver* receiver) {
  receiver->outcome.body += receiver->outcome.chunks.emplace_back(data, size);
  return receiver->outcome.chunks.size() == receiver->leaveAfterChunks ? 0 : size;
}

}  // namespace

SOutcome Perform(const STransfer& transfer) {
  const std::unique_ptr<CURL, void (*)(CURL*)> owner(curl_easy_init(), curl_easy_cleanup);
  CURL* curl = owner.get();
  SReceiver receiver{{}, transfer.leaveAfterChunks};
  std::string pem = transfer.trustedPem;
  curl_blob trusted{pem.data(), pem.size(), CURL_BLOB_NOCOPY};

  curl_easy_setopt(curl, CURLOPT_URL, transfer.url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, transfer.method.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPAUTH, transfer.schemes);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &receiver);
  if (!transfer.body.empty()) curl_easy_setopt(curl, CURLOPT_POSTFIELDS, transfer.body.c_str());
  if (!transfer.login.empty()) curl_easy_setopt(curl, CURLOPT_USERPWD, transfer.login.c_str());
  if (!pem.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &trusted);

  receiver.outcome.result = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &receiver.outcome.status);
  return receiver.outcome;
}

}  // namespace plenvar::test
