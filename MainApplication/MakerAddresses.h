#pragma once

#include <QString>

// The maker's addresses, fixed by the build (MORNVALE_WEB_SERVER, MORNVALE_SUPPORT_ADDRESS,
// MORNVALE_INSTALLER_NAME) and shared by both programs.
namespace MakerAddresses {

// Scheme and host of the maker's web server, without a trailing "/".
QString webServer();
// The downloads page, opened in the browser when a newer version is needed.
QString downloadsPage();
QString tutorialsPage();
QString supportEmail();
// The installer's file name, on the web server under "/mornvale/" and in the application-data
// folder once downloaded.
QString installerFileName();

} // namespace MakerAddresses
