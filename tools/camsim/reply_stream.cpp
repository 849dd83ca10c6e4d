/*
 * Passes chunks from feeding threads to the connection's thread. The mutex guards the queue and
 * the state, and the eventfd wakes Take from its poll. The first close decides the final state;
 * later ones only wake.
 */
#include "tools/camsim/reply_stream.h"

#include <array>

#include <boost/thread/lock_guard.hpp>
#include <poll.h>
#include <sys/eventfd.h>

namespace plenvar::camsim {

CReplyStream::CReplyStream() : m_wakeUp(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void CReplyStream::Send(std::string_view bytes, size_t chunkSize) {
  {
    const boost::lock_guard lock(m_mutex);
    if (m_state != State::Open) return;
    while (!bytes.empty()) {
      // "abcde" with size 2 is queued as "ab", "cd", "e". Size 0 counts as 1, or the loop would
      // never end.
      m_chunks.emplace_back(bytes.substr(0, std::max<size_t>(chunkSize, 1)));
      bytes.remove_prefix(m_chunks.back().size());
    }
  }
  eventfd_write(m_wakeUp.Get(), 1);
}

void CReplyStream::End() { Close(State::Ended); }

void CReplyStream::HangUp() { Close(State::HungUp); }

void CReplyStream::Close(State state) {
  const boost::lock_guard lock(m_mutex);
  if (m_state == State::Open) m_state = state;
  eventfd_write(m_wakeUp.Get(), 1);
}

size_t CReplyStream::Backlog() const {
  const boost::lock_guard lock(m_mutex);
  return m_chunks.size();
}

bool CReplyStream::EndedInOrder() const {
  const boost::lock_guard lock(m_mutex);
  return m_state == State::Ended;
}

std::string CReplyStream::Take(int socket, size_t capacity) {
  for (;;) {
    {
      const boost::lock_guard lock(m_mutex);
      if (!m_chunks.empty()) {
        std::string bytes = m_chunks.front().substr(0, capacity);
        // What exceeds the capacity stays in front: 10 bytes at capacity 4 leave as 4, 4 and 2.
        if (m_chunks.front().erase(0, capacity).empty()) m_chunks.pop_front();
        return bytes;
      }
      if (m_state != State::Open) return {};
    }

    // The socket is watched too, so that a client that leaves is noticed while there is nothing to send.
    std::array<pollfd, 2> watched{{{socket, POLLRDHUP, 0}, {m_wakeUp.Get(), POLLIN, 0}}};
    // The eventfd stays readable until it is read, so a Send between the unlock and this call
    // still wakes it.
    poll(watched.data(), watched.size(), -1);
    if (watched.front().revents != 0) HangUp();
    eventfd_t signals = 0;
    eventfd_read(m_wakeUp.Get(), &signals);
  }
}

}  // namespace plenvar::camsim
