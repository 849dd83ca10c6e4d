#pragma once

#include <vector>

namespace plenvar::handler_impl {

using CBinaryData = std::vector<unsigned char>;

}  // namespace plenvar::handler_impl
