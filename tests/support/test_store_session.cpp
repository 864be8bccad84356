#include "support/test_store_session.h"

#include "core/analytics/analytics_bootstrap.h"
#include "core/analytics/ga4_measurement_protocol_client.h"
#include "core/api/resilient_client_io.h"
#include "core/organization/organization_controller.h"

namespace {

StoreSession::Services services(AuthController &auth, OrganizationController &organization, Clock &clock,
                                PreferencesStore &preferences, TestStoreSession &doubles, QString baseUrl)
{
    return {auth,
            organization,
            clock,
            preferences,
            doubles.fileDialogs,
            doubles.printService,
            doubles.links,
            [] { return createResilientClient(); },
            std::move(baseUrl)};
}

// Analytics posts nothing: no measurement id.
std::unique_ptr<OrganizationController> idleOrganization(AuthController &auth, Clock &clock,
                                                         PreferencesStore &preferences, const QString &baseUrl)
{
    return std::make_unique<OrganizationController>(
        OrganizationRepository(ApiClient(createResilientClient(), baseUrl)), auth, preferences,
        AnalyticsBootstrap(Ga4MeasurementProtocolClient(preferences, clock, baseUrl + "/collect", QString(), QString())));
}

} // namespace

TestStoreSession::TestStoreSession(AuthController &auth, OrganizationController &organization, Clock &clock,
                                   PreferencesStore &preferences, QString baseUrl)
    : session(services(auth, organization, clock, preferences, *this, std::move(baseUrl)))
{
}

TestStoreSession::TestStoreSession(AuthController &auth, Clock &clock, QString baseUrl)
    : ownOrganization(idleOrganization(auth, clock, ownPreferences, baseUrl))
    , session(services(auth, *ownOrganization, clock, ownPreferences, *this, std::move(baseUrl)))
{
}

TestStoreSession::~TestStoreSession() = default;
