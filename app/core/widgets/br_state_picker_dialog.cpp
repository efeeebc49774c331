/*
 * Lets the user pick a Brazilian state from a grid of tiles that narrows as a query is typed.
 * Tiles are made once, in the order of brStates, so an index from brStateMatches() addresses the
 * state and its tile alike; applyQuery() stores those indexes in m_matches and rebuilds the grid
 * from them. A pick leaves the body as the picked signal, and showBrStatePickerDialog() closes the
 * dialog with that code and hands it to the awaiting caller.
 */
#include "core/widgets/br_state_picker_dialog.h"

#include "core/widgets/custom_dialog_button.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/br_state_tile.h"
#include "core/services/ranking/br_states.h"
#include "core/widgets/onboarding_search_box.h"
#include "platform/ui/tokens.h"

#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kPickerColumns = 3;
constexpr int kPickerMaxWidth = 720;
constexpr int kPickerMaxHeight = 640;
constexpr char32_t kPickerTitleGlyph = 0xE111; // Lucide map-pin, the league page's state chip
constexpr char32_t kPickerOwnGlyph = 0xE19F;   // Lucide user
} // namespace

// Replaces characters in place, so "São" becomes "sao". An accent stored as a separate combining
// mark is left as it is.
QString brStateFold(const QString &text)
{
    QString out = text.toLower();
    for (QChar &c : out) {
        switch (c.unicode()) {
        case u'á': case u'à': case u'â': case u'ã': c = u'a'; break;
        case u'é': case u'ê': c = u'e'; break;
        case u'í': c = u'i'; break;
        case u'ó': case u'ô': case u'õ': c = u'o'; break;
        case u'ú': c = u'u'; break;
        case u'ç': c = u'c'; break;
        default: break;
        }
    }
    return out;
}

std::vector<int> brStateMatches(const QString &query)
{
    const QString q = brStateFold(query.trimmed());
    std::vector<int> out;
    for (int i = 0; i < int(brStates.size()); ++i) {
        const BrState &s = brStates[size_t(i)];
        // A code has to match whole, a name just in part: "sp" takes SP by its code, and also a
        // name such as Espírito Santo, which folds to "espirito santo".
        if (q.isEmpty() || brStateFold(QString::fromLatin1(s.code)) == q || brStateFold(QString::fromUtf8(s.name)).contains(q))
            out.push_back(i);
    }
    return out;
}

BrStatePickerBody::BrStatePickerBody(std::optional<QString> selected, std::optional<QString> own, QWidget *parent)
    : QWidget(parent)
    , m_search(new OnboardingSearchBox(QStringLiteral("Buscar por nome ou sigla")))
    , m_empty(new QLabel(QStringLiteral("Nenhum estado com esse nome.")))
    , m_gridHost(new QWidget)
    , m_grid(new QGridLayout(m_gridHost))
{
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setFont(ui::font(ui::FontRole::BodyMedium));
    m_empty->setStyleSheet(QStringLiteral("color: %1;").arg(QColor(ui::color::TextMuted).name()));
    m_empty->setContentsMargins(0, ui::space::GapSection, 0, ui::space::GapSection);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(ui::space::GapSmall);
    // Equal stretch keeps a tile at about a third of the width even when a single match leaves two
    // columns empty.
    for (int c = 0; c < kPickerColumns; ++c)
        m_grid->setColumnStretch(c, 1);
    for (const BrState &s : brStates) {
        const QString code = QString::fromLatin1(s.code);
        // An empty selected or own compares unequal to every code, so it marks no tile.
        auto *tile = new BrStateTile(code, QString::fromUtf8(s.name), selected == code, own == code, m_gridHost);
        connect(tile, &BrStateTile::pressed, this, &BrStatePickerBody::picked);
        m_tiles.push_back(tile);
    }
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapLarge);
    column->addWidget(m_search);
    column->addWidget(m_empty);
    column->addWidget(m_gridHost);
    column->addStretch();
    connect(m_search, &QLineEdit::textChanged, this, &BrStatePickerBody::applyQuery);
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (!m_matches.empty())
            Q_EMIT picked(QString::fromLatin1(brStates[size_t(m_matches.front())].code));
    });
    // Fills the grid for the empty query; until this runs m_matches is empty and the tiles have no
    // cell.
    applyQuery();
    // The body is not inside its dialog yet, so the focus waits for the event loop; m_search as
    // context drops the call if the field is gone by then.
    QTimer::singleShot(0, m_search, [search = m_search] { search->setFocus(Qt::OtherFocusReason); });
}

void BrStatePickerBody::applyQuery()
{
    m_matches = brStateMatches(m_search->text());
    // Every tile is taken out first so that the matches pack from the first cell. Removal from the
    // layout alone would leave a tile visible at its old place.
    for (BrStateTile *tile : m_tiles) {
        m_grid->removeWidget(tile);
        tile->hide();
    }
    for (size_t i = 0; i < m_matches.size(); ++i) {
        BrStateTile *tile = m_tiles[size_t(m_matches[i])];
        // Fills row by row: the match at index 4 goes to row 1, column 1.
        m_grid->addWidget(tile, int(i) / kPickerColumns, int(i) % kPickerColumns);
        tile->show();
    }
    m_empty->setVisible(m_matches.empty());
    m_gridHost->setVisible(!m_matches.empty());
}

QStringList BrStatePickerBody::shownCodes() const
{
    QStringList out;
    for (int i : m_matches)
        out << QString::fromLatin1(brStates[size_t(i)].code);
    return out;
}

BrStateTile *BrStatePickerBody::tileFor(const QString &code) const
{
    // Finds tiles hidden by the query too; an unknown code gives null.
    for (BrStateTile *tile : m_tiles)
        if (tile->code() == code)
            return tile;
    return nullptr;
}

QCoro::Task<std::optional<QString>> showBrStatePickerDialog(QWidget *context, std::optional<QString> selected,
                                                            std::optional<QString> own)
{
    std::function<QWidget *()> builder = [selected, own]() -> QWidget * {
        auto *body = new BrStatePickerBody(selected, own);
        DesktopDialogOptions options;
        options.icon = kPickerTitleGlyph;
        options.accent = ui::color::Gold.color();
        options.title = QStringLiteral("Selecionar estado");
        options.body = body;
        options.maxWidth = kPickerMaxWidth;
        options.maxHeight = kPickerMaxHeight;
        options.scrollable = true;
        CustomDialogButton *mine = nullptr;
        if (own) {
            mine = new CustomDialogButton(QStringLiteral("Meu estado"), kPickerOwnGlyph, false, false);
            mine->setAccessibleName(QStringLiteral("Meu estado"));
            options.headerTrailing = mine;
        }
        auto *dialog = new DesktopDialog(options);
        // The code travels as the dialog's result. With body as receiver the connection ends when
        // the body does.
        QObject::connect(body, &BrStatePickerBody::picked, body, [body](const QString &code) { DesktopDialog::close(body, code); });
        if (mine)
            mine->onPressed = [mine, code = *own] { DesktopDialog::close(mine, code); };
        return dialog;
    };
    const QVariant result = co_await DesktopDialog::show(context, std::move(builder), true);
    // An invalid variant means no choice was made, which keeps that case apart from any code.
    if (!result.isValid())
        co_return std::nullopt;
    co_return result.toString();
}

} // namespace kelvra

#include "moc_br_state_picker_dialog.cpp"
