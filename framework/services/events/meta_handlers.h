#pragma once

// The handlers of the metadata streams. Each asks its parser, one of the camera's operations, for the matrix that a
// text holds, and sends it on as one picture.

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "framework/services/events/event_handler.h"
#include "framework/services/gst_holders.h"

namespace plenvar::brisq_utility::inline v1_0 {

// Its cells lie row by row.
template <typename T>
class CMatrix {
 public:
  // A negative size counts as 0.
  CMatrix(int width, int height)
      : m_width(std::max(width, 0)),
        m_height(std::max(height, 0)),
        m_cells(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height)) {}

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  std::size_t GetSize() const { return m_cells.size(); }
  T* GetData() { return m_cells.data(); }
  const T* GetData() const { return m_cells.data(); }

 private:
  int m_width;
  int m_height;
  std::vector<T> m_cells;
};

class CMatrixHandler : public CBrisqEventHandler {
 public:
  void OnState() override;

 protected:
  CMatrixHandler(int camera, BrisqEventType type, int index);

  gst::ref_gptr<GstCaps> m_caps;  // the matrix's format; without them the stream keeps its own
  boost::shared_ptr<CMatrix<unsigned char>> m_matrix;

 private:
  void SendCaps();
};

template <typename Self, BrisqEventType kType>
class CMetaHandler : public CMatrixHandler {
 public:
  using Parser = boost::function<bool(Self*, const std::string&, gst::ref_gptr<GstCaps>&,
                                      boost::shared_ptr<CMatrix<unsigned char>>&)>;

  CMetaHandler(int camera, int index, Parser parser)
      : CMatrixHandler(camera, kType, index), m_parser(std::move(parser)) {}

  bool ParseEvent(const std::string& text) override {
    if (!m_parser) return false;
    m_matrix.reset();
    return m_parser(static_cast<Self*>(this), text, m_caps, m_matrix);
  }

 private:
  const Parser m_parser;
};

class CBrisqMetaHandlerMotion : public CMetaHandler<CBrisqMetaHandlerMotion, Motion_MetaStream> {
 public:
  using CMetaHandler::CMetaHandler;
};

class CBrisqMetaHandlerFace : public CMetaHandler<CBrisqMetaHandlerFace, Face_MetaStream> {
 public:
  using CMetaHandler::CMetaHandler;
};

}  // namespace plenvar::brisq_utility::v1_0
