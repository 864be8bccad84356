#pragma once

#include "core/session/store_session.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_pdf_print_service.h"
#include "support/in_memory_preferences_store.h"
#include "support/recording_link_opener.h"

#include <QString>

#include <memory>

// The store session a test hands its screens: over the test's signed-in controllers, its clock and
// the back-end at baseUrl, with platform doubles of its own for printing, files and links.
struct TestStoreSession {
    FakePdfPrintService printService;
    FakeFileDialogs fileDialogs;
    RecordingLinkOpener links;
    InMemoryPreferencesStore ownPreferences;
    std::unique_ptr<OrganizationController> ownOrganization;
    StoreSession session;

    TestStoreSession(AuthController &auth, OrganizationController &organization, Clock &clock,
                     PreferencesStore &preferences, QString baseUrl);
    // For views that read no store: a store controller of its own that loads nothing, and
    // preferences of its own.
    TestStoreSession(AuthController &auth, Clock &clock, QString baseUrl);
    ~TestStoreSession();
};
