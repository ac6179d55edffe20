#pragma once

#include <QString>

// Fetches one file from the maker's web server with curl. Only a complete download replaces the
// target: curl writes into a private temporary file, which is copied through the atomic file
// writer once curl has succeeded, so that a failed or short download leaves the previous file as
// it was.
namespace Downloader {

// address: an https address; certificateAuthorities: a file of trusted certificates, or empty for
// the system's. True when the target now holds the complete download.
bool download(const QString &address, const QString &target, const QString &certificateAuthorities);

} // namespace Downloader
