#pragma once
// At launch: unless "osmerAdSupport" is already true, one install report (OsmerAdSupport.h).
// The sender lives for the rest of the process.
void sendInstallReportIfNeeded();
