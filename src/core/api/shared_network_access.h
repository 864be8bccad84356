#pragma once

class QNetworkAccessManager;

// The one network access manager of the UI thread, shared by every HTTP client so connections
// are pooled. Made on first use and owned by the application object. It follows no redirect, keeps
// no cookies and has no cache: the clients decide all of that per request.
QNetworkAccessManager &sharedNetworkAccessManager();

// Sends every later request through a new manager, so that none can reuse a connection the
// current one holds (clearConnectionCache() would instead stop the manager's network thread and
// strand every request in flight). The old manager goes once its last reply has ended.
void renewSharedNetworkAccessManager();
