#pragma once

#include <deque>
#include <string>
#include <string_view>

#include <boost/thread/mutex.hpp>

#include "tools/camsim/descriptor.h"

namespace plenvar::camsim {

// As a chunk size: don't split.
inline constexpr size_t kWhole = std::string_view::npos;

// The body of one streamed reply. Any thread feeds it, without ever blocking; the connection's thread drains it.
// Each chunk travels as one HTTP chunk, so libcurl hands it to its write callback alone, whatever TCP joins.
class CReplyStream {
 public:
  CReplyStream();

  // Does nothing once the stream is closed.
  void Send(std::string_view bytes, size_t chunkSize = kWhole);
  // Both close the stream after what was sent: the first as a complete reply, the second by dropping the connection.
  void End();
  void HangUp();

  // Chunks that the client has not taken yet.
  size_t Backlog() const;

  // For the server: waits for the next chunk and returns up to `capacity` bytes of it. Empty when the stream is closed
  // and drained, or the client has left `socket`.
  std::string Take(int socket, size_t capacity);
  bool EndedInOrder() const;

 private:
  enum class State { Open, Ended, HungUp };

  void Close(State state);

  CDescriptor m_wakeUp;
  mutable boost::mutex m_mutex;
  std::deque<std::string> m_chunks;
  State m_state = State::Open;
};

}  // namespace plenvar::camsim
