/*
 * Holds the league page's state and loads what it shows. The chosen scope, period and qualifier
 * form a key, under which boards, load times, failures and running loads are kept. Setters change
 * the choice, notify and let ensureBoard() read a board that is missing or stale; views answer
 * changed() by taking a snapshot(). Loads are coroutines that check ligaAlive() after an await
 * before they touch members again. Places reported by OwnNumbers correct the summary and mark
 * boards for rereading, and each league change ends in afterLeagueChange().
 */
#include "features/pages/liga/liga_controller.h"

#include "core/user/guardian/guardian_status_service.h"
#include "core/user/services/own_numbers.h"
#include "core/user/services/user_profile_service.h"
#include "features/pages/liga/league_service.h"
#include "core/services/ranking/ranking_service.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"

#include <QPointer>
#include <algorithm>

namespace kelvra {

namespace {

// After an await: the controller still exists and was not disposed.
bool ligaAlive(const QPointer<LigaController> &self)
{
    // The null test comes first because a QPointer turns null once the object is deleted; a
    // disposed controller may still exist, hence the second test.
    return self && !self->isDisposed();
}

qint64 ligaAgeSecs(const QDateTime &since)
{
    return since.secsTo(Clock::now());
}

} // namespace

QString ligaScopeName(LigaScope scope)
{
    // These names go out as the ranking service's scope and open every board key, so changing one
    // changes both. Without a default case the compiler can point out an enumerator that is not
    // handled.
    switch (scope) {
    case LigaScope::nacional:
        return QStringLiteral("nacional");
    case LigaScope::estadual:
        return QStringLiteral("estadual");
    case LigaScope::liga:
        return QStringLiteral("liga");
    case LigaScope::amigos:
        return QStringLiteral("amigos");
    case LigaScope::privada:
        return QStringLiteral("privada");
    }
    return {};
}

RankingData ligaHeldForMore(const RankingData &board)
{
    // Copies the board without its rows, then the rows into a vector with room for one more page,
    // so that ligaMergePage() can append a page of up to kPageSize rows without moving the held
    // ones again.
    RankingData copy = board.copyWith(std::vector<RankingEntry>());
    copy.entries.reserve(board.entries.size() + size_t(RankingService::kPageSize));
    copy.entries.insert(copy.entries.end(), board.entries.begin(), board.entries.end());
    return copy;
}

namespace {

// A plain FNV-1a over the id's UTF-16 units: the merge looks thousands of held ids up among
// the page's few, and Qt's seeded string hash would cost more than the rest of the merge.
quint64 ligaIdHash(QStringView id)
{
    // The multiplication is meant to overflow; unsigned arithmetic wraps modulo 2^64.
    quint64 h = 14695981039346656037ull;
    for (const QChar c : id)
        h = (h ^ c.unicode()) * 1099511628211ull;
    return h;
}

} // namespace

std::vector<RankingEntry> ligaMergePage(std::vector<RankingEntry> held, const std::vector<RankingEntry> &page)
{
    // The page's ids by hash; a held id is compared in full only when its hash matches.
    std::vector<std::pair<quint64, size_t>> fresh;
    // Held rows keep their order and values; only page rows with an unknown id are appended, in
    // page order. Held A, B, C and page C, D, D give A, B, C, D: C is marked as taken by the held
    // rows, the second D by the first. Ranks can shift between two reads, so a page may repeat
    // users already held.
    fresh.reserve(page.size());
    for (size_t i = 0; i < page.size(); ++i)
        fresh.emplace_back(ligaIdHash(page[i].userId), i);
    std::sort(fresh.begin(), fresh.end());
    std::vector<bool> taken(page.size(), false);
    for (const RankingEntry &e : held) {
        const quint64 h = ligaIdHash(e.userId);
        // Pairs sort by hash, then index, so (h, 0) finds the first entry with this hash. The loop
        // walks all entries sharing it, which covers both a repeated id and two ids that collide.
        for (auto it = std::lower_bound(fresh.begin(), fresh.end(), std::make_pair(h, size_t(0)));
             it != fresh.end() && it->first == h; ++it)
            if (page[it->second].userId == e.userId)
                taken[it->second] = true;
    }
    held.reserve(held.size() + page.size());
    for (size_t i = 0; i < page.size(); ++i) {
        if (taken[i])
            continue;
        held.push_back(page[i]);
        for (size_t j = i + 1; j < page.size(); ++j) // a user twice on the page counts once
            if (page[j].userId == page[i].userId)
                taken[j] = true;
    }
    return held;
}

QString ligaPeriodName(LigaPeriod period)
{
    return period == LigaPeriod::week ? QStringLiteral("week") : QStringLiteral("all");
}

LigaController::LigaController(QObject *parent)
    : QObject(parent)
{
    // The state decides the first scope, so it is read before anything loads.
    m_stateCode = profileState();
    m_scope = m_stateCode ? LigaScope::estadual : LigaScope::nacional;
    OwnNumbers::follow(this, [this] { followPlaces(); });
    // QCoro tasks start at once: loadAll() runs up to its first suspension inside this
    // constructor. Signals emitted during that time have no listener yet, so a view has to take a
    // first snapshot() itself.
    fireAndForget(loadAll(false), "LigaController.firstLoad");
}

void LigaController::followPlaces()
{
    if (m_disposed)
        return;
    const QString current = currentKey();
    // The boards behind the held places, gathered first: a load may change the boards held.
    QStringList behind;
    for (auto it = m_boards.constBegin(); it != m_boards.constEnd(); ++it) {
        const RankingData &board = it.value();
        // Only the national and state boards without a tier can be compared with a held place;
        // friends, tier and private boards are passed over.
        const bool own = (board.scope == QLatin1String("nacional") || board.scope == QLatin1String("estadual")) && !board.tier;
        if (!own)
            continue;
        const std::optional<OwnPlace> held = OwnNumbers::place(board.scope, board.period, board.stateCode);
        const std::optional<RankingEntry> me = board.me();
        // A board is behind when its own row has another position, say 15 against a held 12, or
        // when it has no own row at all.
        if (held && !(me && me->position == held->position))
            behind << it.key();
    }
    for (const QString &key : std::as_const(behind)) {
        // Without its load time a board no longer counts as fresh, so ensureBoard() reads it again
        // when it is chosen, while the old rows stay visible until then. The board on show is read
        // at once, unless a load for it is already running.
        if (key != current)
            m_loadTimes.remove(key); // read again when shown
        else if (!m_loading.contains(current))
            fireAndForget(loadBoard(current, false), "LigaController.placeMoved");
    }
    // Before the first summary there is nothing to correct; loadSummary() calls this function
    // again when one arrives.
    if (!m_summary)
        return;
    bool moved = false;
    const auto take = [&moved](std::optional<LeagueRankSlot> &slot, const std::optional<OwnPlace> &held) {
        if (!held || (slot && slot->pos == held->position))
            return;
        // A held total of 0 does not overwrite a known one: slot 15 of 300 and held place 12 with
        // total 0 give 12 of 300.
        const int total = held->total > 0 ? held->total : (slot ? slot->total : 0);
        slot = LeagueRankSlot{held->position, total};
        moved = true;
    };
    const QString nacional = QStringLiteral("nacional");
    const QString estadual = QStringLiteral("estadual");
    take(m_summary->weekNacional, OwnNumbers::place(nacional, QStringLiteral("week")));
    take(m_summary->allNacional, OwnNumbers::place(nacional, QStringLiteral("all")));
    // The state slots follow the summary's own state, not m_stateCode, which may be another state
    // the user is looking at.
    if (m_summary->stateCode) {
        take(m_summary->weekEstadual, OwnNumbers::place(estadual, QStringLiteral("week"), m_summary->stateCode));
        take(m_summary->allEstadual, OwnNumbers::place(estadual, QStringLiteral("all"), m_summary->stateCode));
    }
    if (moved)
        notify();
}

std::optional<QString> LigaController::profileState()
{
    const auto &profile = UserProfileService::instance().cachedProfile();
    // An empty code counts as no state; otherwise the page would open on a state board that names
    // no state.
    if (profile && profile->stateCode && !profile->stateCode->isEmpty())
        return profile->stateCode;
    return std::nullopt;
}

LigaController::BoardChoice LigaController::choice() const
{
    // Only the qualifier that the scope uses is filled in, so a tier or league left over from an
    // earlier choice reaches neither the key nor the request.
    BoardChoice c{m_scope, m_period, std::nullopt, std::nullopt, std::nullopt};
    // The profile may have arrived after the constructor looked for it, so it is asked again while
    // no state is chosen.
    if (m_scope == LigaScope::estadual)
        c.stateCode = m_stateCode ? m_stateCode : profileState();
    if (m_scope == LigaScope::liga)
        c.tier = m_tier;
    if (m_scope == LigaScope::privada)
        c.leagueId = m_selectedLeagueId;
    return c;
}

QString LigaController::keyOf(const BoardChoice &c)
{
    // Examples: "nacional|week|-", "estadual|week|SP", "liga|all|3". A missing qualifier stays
    // "-", so in the tier scope "-" stands for a board requested without a tier.
    // afterLeagueChange() relies on the scope being the first part.
    QString qualifier = QStringLiteral("-");
    if (c.scope == LigaScope::liga && c.tier)
        qualifier = QString::number(*c.tier);
    else if (c.scope == LigaScope::estadual && c.stateCode)
        qualifier = *c.stateCode;
    else if (c.scope == LigaScope::privada && c.leagueId)
        qualifier = *c.leagueId;
    return ligaScopeName(c.scope) + QLatin1Char('|') + ligaPeriodName(c.period) + QLatin1Char('|') + qualifier;
}

QString LigaController::currentKey() const
{
    return keyOf(choice());
}

LigaSnapshot LigaController::snapshot() const
{
    const QString key = currentKey();
    LigaSnapshot s;
    s.period = m_period;
    s.scope = m_scope;
    s.myState = profileState();
    s.stateCode = m_stateCode;
    s.tier = m_tier;
    s.leagues = m_leagues;
    if (const auto it = m_boards.constFind(key); it != m_boards.constEnd())
        s.board = *it;
    // The list's entry is preferred; the league carried by the board fills in when the list lacks
    // the selected one or is not loaded yet.
    for (const PrivateLeague &l : m_leagues)
        if (m_selectedLeagueId && l.id == *m_selectedLeagueId)
            s.league = l;
    if (!s.league && s.board)
        s.league = s.board->league;
    // Loading and failed are reported only while no board is held, so a reread in the background
    // leaves the rows on screen.
    s.loading = m_loading.contains(key) && !s.board;
    s.loadingMore = m_loadingMore.contains(key);
    s.failed = m_failed.contains(key) && !s.board;
    s.summary = m_summary;
    return s;
}

void LigaController::notify()
{
    if (!m_disposed)
        Q_EMIT changed();
}

void LigaController::setScope(LigaScope scope)
{
    // Choosing the current scope again does nothing, which also keeps a tier picked within the
    // tier scope. The private scope is let through, so its board is checked again.
    if (scope == m_scope && scope != LigaScope::privada)
        return;
    m_scope = scope;
    if (scope == LigaScope::estadual && !m_stateCode)
        m_stateCode = profileState();
    // Entering the tier scope drops an earlier pick and requests the board without a tier.
    if (scope == LigaScope::liga)
        m_tier.reset();
    notify();
    ensureBoard();
}

void LigaController::setPeriod(LigaPeriod period)
{
    if (period == m_period)
        return;
    m_period = period;
    notify();
    ensureBoard();
}

void LigaController::setTier(int tier)
{
    m_scope = LigaScope::liga;
    // The student's own tier is stored as none, so it shares its key with the board that
    // setScope() opens. With own tier 3, picking 3 gives "liga|week|-" and picking 4 gives
    // "liga|week|4".
    if (m_summary && m_summary->tier == tier)
        m_tier.reset();
    else
        m_tier = tier;
    notify();
    ensureBoard();
}

void LigaController::setStateCode(const QString &code)
{
    m_scope = LigaScope::estadual;
    m_stateCode = code;
    notify();
    ensureBoard();
}

void LigaController::selectLeague(const QString &id)
{
    m_scope = LigaScope::privada;
    m_selectedLeagueId = id;
    notify();
    // Forced: the board is read even when a fresh one is held, as after a rename or a removed
    // member.
    ensureBoard(true);
}

void LigaController::ensureBoard(bool force)
{
    const QString key = currentKey();
    // Holds for a forced call too: a second load of the same key is never started from here while
    // one is running.
    if (m_loading.contains(key))
        return;
    const auto loaded = m_loadTimes.constFind(key);
    // Fresh needs all three: a recorded load time, an age below kBoardFreshFor and, for the
    // friends board, no follow change since it was read.
    const bool fresh =
        loaded != m_loadTimes.constEnd() && ligaAgeSecs(*loaded) < kBoardFreshFor.count() && !followingMoved(key);
    if (!force && m_boards.contains(key) && fresh)
        return;
    fireAndForget(loadBoard(key, false), "LigaController.loadBoard");
}

bool LigaController::followingMoved(const QString &key) const
{
    const auto seen = m_followingSeen.constFind(key);
    // Only friends boards get an entry in m_followingSeen, so for any other key this is false.
    return seen != m_followingSeen.constEnd() && *seen != RankingService::instance().followingGeneration();
}

QCoro::Task<> LigaController::loadBoard(QString key, bool force)
{
    QPointer<LigaController> self(this);
    // The choice is fixed before the first await, so the answer is filed under the right key even
    // if the user moves on meanwhile. It is read from the members, not from key, so callers must
    // pass the current key.
    const BoardChoice c = choice();
    // Taken before the request: a follow made while it runs leaves the recorded number behind, and
    // the board is read again.
    const quint64 following = RankingService::instance().followingGeneration();
    m_loading.insert(key);
    m_failed.remove(key);
    notify();
    std::optional<RankingData> result;
    // Without a state there is nothing to ask for. This ends with neither a board nor a failure,
    // so a view can tell it from a failed load.
    const bool noState = c.scope == LigaScope::estadual && !c.stateCode;
    try {
        if (c.scope == LigaScope::privada) {
            if (c.leagueId)
                result = co_await LeagueService::instance().board(*c.leagueId, ligaPeriodName(c.period));
        } else if (!noState) {
            RankingRequest request;
            request.period = ligaPeriodName(c.period);
            request.stateCode = c.stateCode;
            request.tier = c.tier;
            request.forceRefresh = force;
            result = co_await RankingService::instance().getRanking(ligaScopeName(c.scope), request);
        }
    } catch (...) {
        // Every exception ends as no result, so the code below always gets to clear the loading
        // mark while the controller lives.
        result.reset();
    }
    if (!ligaAlive(self))
        co_return;
    m_loading.remove(key);
    if (result) {
        m_boards.insert(key, *result);
        if (c.scope == LigaScope::amigos)
            m_followingSeen.insert(key, following);
        const QDateTime now = Clock::now();
        m_loadTimes.insert(key, now);
        // Any board that loads moves this time, and revalidate() measures from it.
        m_lastLoad = now;
    } else {
        if (!noState)
            m_failed.insert(key);
        // The held board goes as well, since snapshot() reports a failure only when no board is
        // held. With no board, ensureBoard() tries again whatever the load time says.
        m_boards.remove(key);
    }
    notify();
}

QCoro::Task<> LigaController::loadSummary(bool force)
{
    QPointer<LigaController> self(this);
    auto summary = co_await LeagueService::instance().getSummary(force);
    if (!ligaAlive(self))
        co_return;
    // None means a failed read or no answer, and the summary already held stays on show.
    if (summary)
        m_summary = std::move(summary);
    followPlaces(); // a summary read from the cache may name places older than the held ones
    notify();
}

// A failed list keeps the leagues held and the league shown; only a list read without
// the league shown leaves it.
QCoro::Task<> LigaController::loadLeagues()
{
    QPointer<LigaController> self(this);
    auto leagues = co_await LeagueService::instance().readLeagues();
    if (!ligaAlive(self))
        co_return;
    if (leagues) {
        m_leagues = std::move(*leagues);
        const bool shown = m_selectedLeagueId && std::any_of(m_leagues.begin(), m_leagues.end(), [&](const PrivateLeague &l) {
                               return l.id == *m_selectedLeagueId;
                           });
        // Checked only in the private scope; in the others the selection stays as it is. The scope
        // is changed before ensureBoard(), which loads whatever is current by then.
        if (m_scope == LigaScope::privada && !shown) {
            m_scope = LigaScope::nacional;
            m_selectedLeagueId.reset();
            ensureBoard();
        }
    }
    notify();
}

QCoro::Task<> LigaController::loadAll(bool force)
{
    // QCoro tasks run as soon as they are created, so all three requests are under way before the
    // first await, and the awaits only wait for them to end. No member is used after that point,
    // because the controller may be gone.
    QCoro::Task<> summary = loadSummary(force);
    QCoro::Task<> leagues = loadLeagues();
    QCoro::Task<> board = loadBoard(currentKey(), force);
    co_await summary;
    co_await leagues;
    co_await board;
}

QCoro::Task<> LigaController::revalidate()
{
    // Within kRevalidateAfter of the last board load nothing is read, apart from a friends board
    // outdated by a follow; ensureBoard() sees that change itself and needs no force.
    if (m_lastLoad && ligaAgeSecs(*m_lastLoad) < kRevalidateAfter.count()) {
        // The "Seguindo" board on show changes with a follow made elsewhere.
        if (followingMoved(currentKey()))
            ensureBoard();
        co_return;
    }
    co_await loadAll(false);
}

QCoro::Task<int> LigaController::refresh()
{
    QPointer<LigaController> self(this);
    const BoardChoice c = choice();
    // Answers the seconds still to wait, in which case nothing is loaded, or 0 once the reload is
    // done or the controller is gone. Private boards come from LeagueService and have no such
    // wait.
    if (c.scope != LigaScope::privada) {
        std::optional<QString> qualifier;
        if (c.scope == LigaScope::liga && c.tier)
            qualifier = QString::number(*c.tier);
        else if (c.scope == LigaScope::estadual)
            qualifier = c.stateCode;
        const int wait = co_await RankingService::instance().secondsUntilRefresh(ligaScopeName(c.scope), ligaPeriodName(c.period),
                                                                                 qualifier);
        if (wait > 0)
            co_return wait;
        if (!ligaAlive(self))
            co_return 0;
    }
    co_await loadAll(true);
    co_return 0;
}

QCoro::Task<> LigaController::loadMore()
{
    const QString key = currentKey();
    const auto held = m_boards.constFind(key);
    // The end test must come first, as the later ones read through the iterator. There is nothing
    // more to load once the rows reach the number of participants, and a running request for the
    // same key blocks a second.
    if (held == m_boards.constEnd() || int(held->entries.size()) >= held->participants || m_loadingMore.contains(key)
        || m_scope == LigaScope::privada)
        co_return;
    // Copied before the await: m_boards may change during it, which would leave the iterator
    // invalid.
    RankingData first = ligaHeldForMore(*held);
    const BoardChoice c = choice();
    QPointer<LigaController> self(this);
    m_loadingMore.insert(key);
    notify();
    RankingRequest request;
    request.period = ligaPeriodName(c.period);
    request.stateCode = c.stateCode;
    request.tier = c.tier;
    // The number of rows held is the offset of the next page: 200 rows held ask for the page
    // starting at 200.
    request.offset = int(first.entries.size());
    const auto page = co_await RankingService::instance().getRanking(ligaScopeName(c.scope), request);
    if (!ligaAlive(self))
        co_return;
    m_loadingMore.remove(key);
    // A failed or empty page leaves the board as it was. The load time is not renewed either, so
    // the board's age still counts from its first page.
    if (page && !page->isEmpty()) {
        first.entries = ligaMergePage(std::move(first.entries), page->entries);
        m_boards.insert(key, std::move(first));
    }
    notify();
}

QCoro::Task<> LigaController::afterLeagueChange(std::optional<QString> forget, std::optional<QString> select)
{
    QPointer<LigaController> self(this);
    // Any league change may alter what private boards show, so all of them are dropped. The load
    // time goes first because the key is read through the iterator, which erase() invalidates; the
    // loop goes on from the one it returns.
    for (auto it = m_boards.begin(); it != m_boards.end();) {
        if (it.key().startsWith(QLatin1String("privada|"))) {
            m_loadTimes.remove(it.key());
            it = m_boards.erase(it);
        } else {
            ++it;
        }
    }
    co_await loadLeagues();
    if (!ligaAlive(self))
        co_return;
    // loadLeagues() leaves the selection alone when the list could not be read or another scope is
    // on show. A league just left or deleted must go in those cases too.
    if (forget && m_selectedLeagueId == forget) {
        m_selectedLeagueId.reset();
        if (m_scope == LigaScope::privada) {
            m_scope = LigaScope::nacional;
            ensureBoard();
        }
    }
    // Selected only if the list holds it: when the list could not be read, a league just created
    // is missing from it and the view stays where it is.
    if (select && std::any_of(m_leagues.begin(), m_leagues.end(), [&](const PrivateLeague &l) { return l.id == *select; }))
        selectLeague(*select);
    notify();
}

QCoro::Task<std::optional<QString>> LigaController::leagueActionRefusal()
{
    QPointer<LigaController> self(this);
    // The same rule as the server's: a minor's rankings, locked by a guardian or by the
    // default of an unlinked student under 16, close the leagues too.
    // A refusal is confirmed on a fresh status: a guardian may have opened them just now.
    GuardianStatusService &guardian = GuardianStatusService::instance();
    (void)co_await guardian.refresh(false);
    // Only a refusal costs the second, forced refresh; when rankings are allowed the first answer
    // is enough.
    if (!guardian.rankingsAllowed())
        (void)co_await guardian.refresh(true);
    if (!guardian.rankingsAllowed())
        co_return QStringLiteral("not_allowed");
    if (!ligaAlive(self))
        co_return std::nullopt;
    // Looks only at the board on show. If none is held there is nothing to go by, and the answer
    // is none, meaning no reason to refuse is known here.
    if (const LigaSnapshot s = snapshot(); s.board && s.board->viewerHidden)
        co_return QStringLiteral("rankings_off");
    co_return std::nullopt;
}

QCoro::Task<PrivateLeague> LigaController::createLeague(QString name)
{
    QPointer<LigaController> self(this);
    // A LeagueException passes straight to the caller, before any state here has changed. On
    // success the league is returned even if the controller has gone in the meantime.
    PrivateLeague league = co_await LeagueService::instance().create(name);
    if (ligaAlive(self))
        co_await afterLeagueChange(std::nullopt, league.id);
    co_return league;
}

QCoro::Task<PrivateLeague> LigaController::joinLeague(QString code)
{
    QPointer<LigaController> self(this);
    PrivateLeague league = co_await LeagueService::instance().join(code);
    if (ligaAlive(self))
        co_await afterLeagueChange(std::nullopt, league.id);
    co_return league;
}

QCoro::Task<> LigaController::renameLeague(QString leagueId, QString name)
{
    QPointer<LigaController> self(this);
    (void)co_await LeagueService::instance().rename(leagueId, name);
    // The name in the reply is not used: the list and the board are read again and bring it along.
    // Passing the id as the selection brings the private scope to this league.
    if (ligaAlive(self))
        co_await afterLeagueChange(std::nullopt, leagueId);
}

QCoro::Task<> LigaController::rotateLeagueCode(QString leagueId)
{
    QPointer<LigaController> self(this);
    (void)co_await LeagueService::instance().rotateCode(leagueId);
    if (ligaAlive(self))
        co_await afterLeagueChange(std::nullopt, leagueId);
}

QCoro::Task<> LigaController::kickMember(QString leagueId, QString userId)
{
    QPointer<LigaController> self(this);
    (void)co_await LeagueService::instance().kick(leagueId, userId);
    // Reselecting the league forces its board to be read again, now without the removed member.
    if (ligaAlive(self))
        co_await afterLeagueChange(std::nullopt, leagueId);
}

QCoro::Task<> LigaController::leaveLeague(QString leagueId)
{
    QPointer<LigaController> self(this);
    (void)co_await LeagueService::instance().leave(leagueId);
    // Here the id is passed as the one to forget, so the page falls back to the national board if
    // this league was on show.
    if (ligaAlive(self))
        co_await afterLeagueChange(leagueId, std::nullopt);
}

QCoro::Task<> LigaController::deleteLeague(QString leagueId)
{
    QPointer<LigaController> self(this);
    (void)co_await LeagueService::instance().remove(leagueId);
    if (ligaAlive(self))
        co_await afterLeagueChange(leagueId, std::nullopt);
}

void LigaController::dispose()
{
    // Set first, so that notify() and followPlaces() do nothing from here on and suspended loads
    // stop at their ligaAlive() check. The object itself is not deleted here.
    m_disposed = true;
    OwnNumbers::unfollow(this);
    // Cuts every connection made to this object's signals, whoever the receiver is.
    disconnect(this, nullptr, nullptr, nullptr);
}

} // namespace kelvra

#include "moc_liga_controller.cpp"
