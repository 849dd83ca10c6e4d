#pragma once

// Asio itself, for this library's sources only.

// clang-format off
#include <utility>  // Boost 1.74's Asio needs it first
// clang-format on

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/io_context_strand.hpp>
#include <boost/asio/post.hpp>

namespace plenvar::handler_impl {

struct SAsioLoop {
  // The completion handler for a wait. It calls `action` with the owner, on the strand, unless the wait was cancelled
  // or the owner is gone.
  template <typename WeakOwner, typename Action>
  auto WhileAlive(WeakOwner weakOwner, Action action) {
    return boost::asio::bind_executor(strand, [weakOwner, action](const boost::system::error_code& error) {
      if (error == boost::asio::error::operation_aborted) return;
      if (const auto owner = weakOwner.lock()) action(*owner);
    });
  }

  boost::asio::io_context context;
  boost::asio::io_context::strand strand{context};
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> keepRunning{context.get_executor()};
};

}  // namespace plenvar::handler_impl
