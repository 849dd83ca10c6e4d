#pragma once

// A device without a network. A program that links this has its own libcurl transfers: the libraries under test set a
// request up as always, and get their reply from memory. For one thread.

#include <string>

namespace plenvar::fuzz {

// From now on every request, for whichever resource, is answered with this body and status 200.
void AnswerAllWith(std::string body);

}  // namespace plenvar::fuzz
