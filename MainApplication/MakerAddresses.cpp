/*
 * Hands out the build's address macros as strings, with both page addresses derived from
 * webServer().
 */
#include "MakerAddresses.h"

#include "CallTraceGuard.h"

QString MakerAddresses::webServer()
{
    CALL_TRACE_GUARD();
    // QStringLiteral takes a literal, so the build must define the macro as a quoted string.
    return QStringLiteral(MORNVALE_WEB_SERVER);
}

QString MakerAddresses::downloadsPage()
{
    CALL_TRACE_GUARD();
    return webServer() + QStringLiteral("/downloads/");
}

QString MakerAddresses::tutorialsPage()
{
    CALL_TRACE_GUARD();
    return webServer() + QStringLiteral("/tutorials/");
}

QString MakerAddresses::supportEmail()
{
    CALL_TRACE_GUARD();
    return QStringLiteral(MORNVALE_SUPPORT_ADDRESS);
}

QString MakerAddresses::installerFileName()
{
    CALL_TRACE_GUARD();
    return QStringLiteral(MORNVALE_INSTALLER_NAME);
}
