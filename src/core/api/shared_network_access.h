#pragma once

class QNetworkAccessManager;

// The one network access manager of the UI thread, shared by every HTTP client so connections
// are pooled. Made on first use and owned by the application object. It follows no redirect, keeps
// no cookies and has no cache: the clients decide all of that per request.
QNetworkAccessManager &sharedNetworkAccessManager();
