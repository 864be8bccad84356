#include "core/team/team_controller.h"

#include "core/auth/auth_controller.h"
#include "core/common/user_error_text.h"

#include <QPointer>

#include <memory>

namespace {

// What the two requests of one load brought, and the text of the first to fail.
struct TeamLoad {
    std::optional<QList<TeamMember>> members;
    std::optional<RolePresetsBundle> presets;
    std::optional<QString> firstFailure;

    void fail(const std::exception_ptr &error)
    {
        if (!firstFailure)
            firstFailure = userErrorText(error);
    }
};

QCoro::Task<> fetchMembers(std::shared_ptr<TeamLoad> load, AuthController &auth, TeamRepository repository)
{
    const auto request = [repository](QString token) { return repository.listMembers(token); };
    try {
        load->members = co_await auth.authorizedRequest(request);
    } catch (...) {
        load->fail(std::current_exception());
    }
}

QCoro::Task<> fetchPresets(std::shared_ptr<TeamLoad> load, AuthController &auth, TeamRepository repository)
{
    const auto request = [repository](QString token) { return repository.listRolePresets(token); };
    try {
        load->presets = co_await auth.authorizedRequest(request);
    } catch (...) {
        load->fail(std::current_exception());
    }
}

// The removal's reply is the id it removed, so it patches the list as the others do.
QCoro::Task<QString> removeAndName(TeamRepository repository, QString token, QString memberId)
{
    co_await repository.removeMember(token, memberId);
    co_return memberId;
}

} // namespace

TeamController::TeamController(TeamRepository repository, AuthController &auth, QObject *parent)
    : QObject(parent)
    , m_repository(std::move(repository))
    , m_auth(auth)
{
}

void TeamController::clearError()
{
    if (!m_error)
        return;
    m_error.reset();
    Q_EMIT changed();
}

QCoro::Task<> TeamController::load()
{
    QPointer<TeamController> guard(this);
    const RequestGeneration::Token generation = m_loads.next();
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();

    auto state = std::make_shared<TeamLoad>();
    // Both start before either is awaited, so they travel together.
    QCoro::Task<> members = fetchMembers(state, m_auth, m_repository);
    QCoro::Task<> presets = fetchPresets(state, m_auth, m_repository);
    co_await std::move(members);
    co_await std::move(presets);
    if (!guard || !m_loads.isCurrent(generation))
        co_return;
    if (state->firstFailure) {
        m_error = state->firstFailure;
    } else {
        m_members = std::move(*state->members);
        m_presets = std::move(state->presets);
    }
    m_loading = false;
    Q_EMIT changed();
}

template <typename Reply>
QCoro::Task<bool> TeamController::mutate(std::function<QCoro::Task<Reply>(QString token)> request,
                                         std::function<void(TeamController &, Reply)> apply)
{
    QPointer<TeamController> guard(this);
    m_saving = true;
    m_error.reset();
    Q_EMIT changed();
    std::optional<Reply> reply;
    std::optional<QString> failure;
    try {
        reply = co_await m_auth.authorizedRequest(std::move(request));
    } catch (...) {
        failure = userErrorText(std::current_exception());
    }
    if (!guard)
        co_return false;
    if (reply)
        apply(*this, std::move(*reply));
    else
        m_error = failure;
    m_saving = false;
    Q_EMIT changed();
    co_return reply.has_value();
}

void TeamController::replaceOrAppend(TeamMember member)
{
    for (TeamMember &row : m_members) {
        if (row.id == member.id) {
            row = std::move(member);
            return;
        }
    }
    m_members.append(std::move(member));
}

QCoro::Task<bool> TeamController::invite(QString email, std::optional<QString> name, TeamAccessInput access,
                                         QString idempotencyKey)
{
    const TeamRepository repository = m_repository;
    return mutate<TeamMember>(
        [repository, email, name, access, idempotencyKey](QString token) {
            return repository.invite(token, email, name, access, idempotencyKey);
        },
        [](TeamController &controller, TeamMember member) { controller.replaceOrAppend(std::move(member)); });
}

QCoro::Task<bool> TeamController::updateMember(QString memberId, TeamAccessInput access)
{
    const TeamRepository repository = m_repository;
    return mutate<TeamMember>(
        [repository, memberId, access](QString token) { return repository.updateMember(token, memberId, access); },
        [memberId](TeamController &controller, TeamMember member) {
            for (TeamMember &row : controller.m_members) {
                if (row.id == memberId)
                    row = member;
            }
        });
}

QCoro::Task<bool> TeamController::removeMember(QString memberId)
{
    const TeamRepository repository = m_repository;
    return mutate<QString>(
        [repository, memberId](QString token) { return removeAndName(repository, token, memberId); },
        [](TeamController &controller, QString removed) {
            controller.m_members.removeIf([&removed](const TeamMember &row) { return row.id == removed; });
        });
}

QCoro::Task<bool> TeamController::saveRolePreset(QString name, PermissionMap permissions, QString idempotencyKey)
{
    const TeamRepository repository = m_repository;
    return mutate<CustomRolePreset>(
        [repository, name, permissions, idempotencyKey](QString token) {
            return repository.saveRolePreset(token, name, permissions, idempotencyKey);
        },
        [](TeamController &controller, CustomRolePreset preset) {
            if (!controller.m_presets)
                return;
            QList<CustomRolePreset> &custom = controller.m_presets->custom;
            custom.removeIf([&preset](const CustomRolePreset &p) { return p.name == preset.name; });
            custom.append(std::move(preset));
        });
}

#include "moc_team_controller.cpp"
