// The service team's announcements: a table every caller may read, active rows only, and
// no client may write. The seed holds five Portuguese announcements: Markdown with
// headings, lists, a link and a packed picture, one with a picture the backend serves
// itself, one that opens the olympiad list and one that opens the web site. Rows that
// name the backend's own files are rewritten on every start, so they follow a new port.

#include "local_backend/local_backend.h"
#include "local_backend/rpc/rpc_modules.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

namespace kelvra::backend {

namespace {

struct SeedAnnouncement {
    const char *id;
    const char *title;
    const char *content;
    const char *actionType;
    const char *actionValue;  // a route, a web address, or "site:" and a page of this backend's web site
    const char *localPicture; // a figure this backend serves, or null
    qint64 ageHours;
    bool active;
};

constexpr char kSiteMarker[] = "site:";

const SeedAnnouncement kSeedAnnouncements[] = {
    {"a0000000-0000-4000-8000-000000000001", "Novas olimpíadas no catálogo",
     "## Mais provas para treinar\n\nAcabamos de incluir **três olimpíadas** no catálogo:\n\n"
     "- Olimpíada Brasileira de Astronomia\n- Olimpíada Nacional de Ciências\n- Olimpíada de Química do Rio\n\n"
     "Toque em *Ver mais* para abrir a lista completa.",
     "ROUTER", "/olimpiadas", "mapa.webp", 3, true},
    {"a0000000-0000-4000-8000-000000000002", "Central de ajuda no site",
     "# Tire suas dúvidas\n\nReunimos as perguntas mais comuns na nossa [central de ajuda](site:/faq).\n\n"
     "### O que você encontra lá\n\n1. Como funciona o ciclo de estudos\n2. Como as ligas são calculadas\n"
     "3. Como falar com a equipe",
     "URL_LAUNCHER", "site:/faq", nullptr, 26, true},
    {"a0000000-0000-4000-8000-000000000003", "Cronômetro de foco de cara nova",
     "## O cronômetro mudou\n\nAgora o histórico mostra cada sessão com a matéria estudada.\n\n"
     "![O novo cronômetro](asset:assets/screenshots/timer.png)\n\n"
     "> Dica: sessões de 25 minutos com pausas curtas rendem mais.\n\nUse `Ctrl+K` para abrir o cronômetro de qualquer tela.",
     "NO_ACTION", nullptr, nullptr, 72, true},
    {"a0000000-0000-4000-8000-000000000004", "Manutenção programada concluída",
     "A manutenção de sábado terminou antes do previsto.\n\nObrigado pela paciência! Se algo parecer estranho, "
     "conte para a gente pelo suporte nas configurações.",
     "no_action", nullptr, nullptr, 24 * 9, true},
    {"a0000000-0000-4000-8000-000000000005", "Bem-vindo ao Kelvra",
     "# Olá!\n\nEste é o seu espaço de estudos para o **ENEM** e as olimpíadas.\n\n"
     "#### Primeiros passos\n\n- Monte o seu ciclo de estudos\n- Resolva questões do banco\n- Converse com a Kelvra AI",
     "NO_ACTION", nullptr, nullptr, 24 * 45, true},
    {"a0000000-0000-4000-8000-000000000006", "Rascunho da equipe",
     "Este aviso ainda não foi publicado.", "NO_ACTION", nullptr, nullptr, 1, false},
};

// Seed rows that name this backend's files or pages keep them here; the start step writes
// the whole addresses of this run into the announcement.
constexpr char kLocalLinksTable[] = "announcement_local_links";

void seedAnnouncements(Database &db, const QDateTime &now)
{
    for (const SeedAnnouncement &a : kSeedAnnouncements) {
        const QString created = timestampText(now.addSecs(-a.ageHours * 3600));
        QVariant value = a.actionValue ? QVariant(QString::fromUtf8(a.actionValue)) : QVariant();
        db.exec(QStringLiteral("INSERT INTO announcements(id, title, content, image_url, action_type, action_value, is_active, "
                               "created_by, created_at, updated_at) VALUES (?, ?, ?, NULL, ?, ?, ?, 'equipe', ?, ?) "
                               "ON CONFLICT(id) DO NOTHING"),
                {QString::fromLatin1(a.id), QString::fromUtf8(a.title), QString::fromUtf8(a.content),
                 QString::fromLatin1(a.actionType), value, a.active ? 1 : 0, created, created});
        const bool namesSite = (a.actionValue && QByteArray(a.actionValue).startsWith(kSiteMarker))
                               || QByteArray(a.content).contains(QByteArray(QByteArray("(") + QByteArray(kSiteMarker)));
        if (a.localPicture || namesSite)
            db.exec(QStringLiteral("INSERT OR REPLACE INTO announcement_local_links(announcement_id, picture, action_page, "
                                   "content_template) VALUES (?, ?, ?, ?)"),
                    {QString::fromLatin1(a.id), a.localPicture ? QVariant(QString::fromLatin1(a.localPicture)) : QVariant(),
                     a.actionValue && QByteArray(a.actionValue).startsWith(kSiteMarker)
                         ? QVariant(QString::fromUtf8(a.actionValue + qstrlen(kSiteMarker)))
                         : QVariant(),
                     QString::fromUtf8(a.content)});
    }
}

// The pictures this backend serves and the pages of its web site ("site:/faq" in action
// values and Markdown links), written with this run's address.
void followBaseUrl(Database &db, const QUrl &base)
{
    const QString root = base.toString();
    const QString links = QString::fromLatin1(kLocalLinksTable);
    db.exec(QStringLiteral("UPDATE announcements SET image_url = ? || (SELECT picture FROM %1 WHERE announcement_id = announcements.id) "
                           "WHERE id IN (SELECT announcement_id FROM %1 WHERE picture IS NOT NULL)").arg(links),
            {QVariant(root + QLatin1String(kFiguresBasePath) + QLatin1Char('/'))});
    db.exec(QStringLiteral("UPDATE announcements SET action_value = ? || (SELECT action_page FROM %1 WHERE announcement_id = announcements.id) "
                           "WHERE id IN (SELECT announcement_id FROM %1 WHERE action_page IS NOT NULL)").arg(links),
            {QVariant(root)});
    db.exec(QStringLiteral("UPDATE announcements SET content = replace((SELECT content_template FROM %1 WHERE announcement_id = announcements.id), ?, ?) "
                           "WHERE id IN (SELECT announcement_id FROM %1 WHERE content_template IS NOT NULL)").arg(links),
            {QVariant(QStringLiteral("(") + QLatin1String(kSiteMarker)), QVariant(QStringLiteral("(") + root)});
}

// {"rows": [announcement rows]}: the table holds exactly these rows (tests).
Json replaceAnnouncements(Database &db, const Json &body, const QDateTime &now)
{
    db.exec(QStringLiteral("DELETE FROM announcements"));
    db.exec(QStringLiteral("DELETE FROM announcement_local_links"));
    const Json rows = readArray(body, "rows");
    for (const Json &row : rows) {
        auto textOrNull = [&](const char *key) {
            const auto v = optString(row, key);
            return v ? QVariant(*v) : QVariant();
        };
        const QString created = optString(row, "created_at").value_or(timestampText(now));
        db.exec(QStringLiteral("INSERT INTO announcements(id, title, content, image_url, action_type, action_value, is_active, "
                               "created_by, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {readString(row, "id"), readString(row, "title"), readString(row, "content"), textOrNull("image_url"),
                 optString(row, "action_type").value_or(QStringLiteral("NO_ACTION")), textOrNull("action_value"),
                 readBool(row, "is_active", true) ? 1 : 0, textOrNull("created_by"), created,
                 optString(row, "updated_at").value_or(created)});
    }
    return nullptr;
}

} // namespace

void registerAnnouncementsRpc(ApiCatalogue &catalogue)
{
    TableSpec t;
    t.name = QStringLiteral("announcements");
    t.columns = {
        col::text(QStringLiteral("id")).notNull().autoFill(AutoValue::Uuid),
        col::text(QStringLiteral("title")).notNull(),
        col::text(QStringLiteral("content")).notNull(),
        col::text(QStringLiteral("image_url")),
        col::text(QStringLiteral("action_type")).notNull().byDefault("NO_ACTION"),
        col::text(QStringLiteral("action_value")),
        col::boolean(QStringLiteral("is_active")).notNull().byDefault(true),
        col::text(QStringLiteral("created_by")),
        col::timestamp(QStringLiteral("created_at")).notNull().autoFill(AutoValue::Now),
        col::timestamp(QStringLiteral("updated_at")).notNull().autoFill(AutoValue::Now),
    };
    t.primaryKey = {QStringLiteral("id")};
    // Anyone reads the published rows; drafts and every write stay with the team.
    t.policy = TablePolicy{Access::Rule, Access::None, Access::None, Access::None};
    t.readRule = QStringLiteral("announcements.is_active = 1");
    catalogue.addTable(t);

    TableSpec links;
    links.name = QString::fromLatin1(kLocalLinksTable);
    links.columns = {col::text(QStringLiteral("announcement_id")).notNull(), col::text(QStringLiteral("picture")),
                     col::text(QStringLiteral("action_page")), col::text(QStringLiteral("content_template"))};
    links.primaryKey = {QStringLiteral("announcement_id")};
    links.policy = TablePolicy::closed();
    catalogue.addTable(links);

    catalogue.addSeed({QStringLiteral("announcements"), 1, seedAnnouncements});
    catalogue.addStartStep(followBaseUrl);
    catalogue.addTestControl(QStringLiteral("announcements"), replaceAnnouncements);
}

} // namespace kelvra::backend
