// System errors told in French, for messages such as « Impossible d'ouvrir
// ... : <reason>. ». strerror is not used: its language follows the locale.
#pragma once

#include <string>
#include <system_error>

namespace text {

// A short French reason for a system error.
std::string frenchReason(std::error_code error);

// The reason for errno as it is now (EIO when errno is 0).
std::string frenchReasonOfErrno();

} // namespace text
