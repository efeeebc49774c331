/*
 * Shows a searchable list of olympiads that reports taps but leaves the selection to its owner.
 * load() fetches the catalogue into m_all, applyQuery() filters it into m_shown, and Source feeds
 * those rows to the virtual list. A tap only calls m_onTap; the owner decides what it means and
 * answers with setSelected(), which redraws the rows. Since Source reads the list's own fields, a
 * change to m_shown or m_selected must be followed by rowsReset().
 */
#include "features/user/profile/widgets/editors/olympiad_pick_list.h"

#include "core/theme/app_theme.h"
#include "core/widgets/profile_type.h"
#include "features/user/profile/widgets/boards/board_link_button.h"
#include "features/user/profile/widgets/boards/board_text.h"
#include "features/user/profile/widgets/editors/showcase_editor_calls.h"
#include "platform/async/async.h"
#include "platform/ui/busy_ring.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/pressable.h"
#include "platform/ui/tokens.h"
#include "platform/ui/virtual_list.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kPickSearchGlyph = 0xE151;
constexpr qreal kPickSearchGlyphSize = 18;
constexpr int kPickFieldGap = ui::space::Px10;
constexpr int kPickRowHeight = 52;
constexpr int kPickRowPadX = ui::space::Px8;
constexpr qreal kPickDot = 10;
constexpr int kPickDotGap = ui::space::Px12;
constexpr qreal kPickShort = 14;
constexpr qreal kPickEndGlyph = 18;
constexpr char32_t kPickSelectedGlyph = 0xE226;
constexpr char32_t kPickEmptyGlyph = 0xE076;
constexpr double kPickDisabledOpacity = 0.4;
constexpr int kPickSpinner = 22;

// One loader shared by all lists, kept in a function-local static that is created on first use.
OlympiadPickList::Loader &pickLoader()
{
    static OlympiadPickList::Loader loader;
    return loader;
}

// One row: the accent dot, the short name over the full name, the check or the circle.
class OlympiadPickRow : public ui::Pressable {
public:
    OlympiadPickRow()
    {
        setObjectName(QStringLiteral("OlympiadPickRow"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setFixedHeight(kPickRowHeight);
    }
    // A row widget can be bound again to another olympiad, so every state is set both ways here,
    // including enabling it again and clearing the description.
    void bind(const OlympiadRef &o, bool selected, bool disabled)
    {
        m_olympiad = o;
        m_selected = selected;
        m_accent = AppTheme::olympiadAccent(o.shortName);
        setEnabled(!disabled);
        setAccessibleName(o.shortName + QStringLiteral(", ") + o.name);
        setAccessibleDescription(selected ? QStringLiteral("selecionada") : QString());
        update();
    }
    [[nodiscard]] const OlympiadRef &olympiad() const { return m_olympiad; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The opacity applies to all that is painted after it, so the dot, texts and glyph fade
        // together.
        if (!isEnabled())
            p.setOpacity(kPickDisabledOpacity);
        if (isHovered() && isEnabled()) {
            p.setPen(Qt::NoPen);
            p.setBrush(ui::color::Hairline.color());
            p.drawRoundedRect(QRectF(rect()), ui::radius::Control, ui::radius::Control);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(m_accent);
        // Centred vertically: with a row of 52 and a dot of 10 the top is at 21.
        p.drawEllipse(QRectF(kPickRowPadX, (height() - kPickDot) / 2, kPickDot, kPickDot));
        const qreal x = kPickRowPadX + kPickDot + kPickDotGap;
        // What is left between the text start and the end glyph, minus a small gap; both texts are
        // elided to this width.
        const qreal w = width() - x - kPickRowPadX - kPickEndGlyph - ui::space::GapSmall;
        const ProfileTextStyle title = ProfileType::title(kPickShort);
        const ProfileTextStyle caption = ProfileType::caption();
        // Centres the two lines as one block rather than each on its own.
        const qreal top = (height() - title.lineHeightPixels() - caption.lineHeightPixels()) / 2;
        p.setFont(title.font());
        p.setPen(title.color);
        p.drawText(QRectF(x, top, w, title.lineHeightPixels()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   QFontMetricsF(title.font()).elidedText(m_olympiad.shortName, Qt::ElideRight, w));
        p.setFont(caption.font());
        p.setPen(caption.color);
        p.drawText(QRectF(x, top + title.lineHeightPixels(), w, caption.lineHeightPixels()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   QFontMetricsF(caption.font()).elidedText(m_olympiad.name, Qt::ElideRight, w));
        const QRectF end(width() - kPickRowPadX - kPickEndGlyph, (height() - kPickEndGlyph) / 2, kPickEndGlyph, kPickEndGlyph);
        if (m_selected)
            ui::IconGlyph{kPickSelectedGlyph, kPickEndGlyph, m_accent}.paint(p, end);
        else
            ui::IconGlyph{kPickEmptyGlyph, kPickEndGlyph, ui::color::TextMuted}.paint(p, end);
    }

private:
    OlympiadRef m_olympiad;
    bool m_selected = false;
    QColor m_accent;
};
} // namespace

// Adapter between the list's fields and the virtual list. It holds a plain pointer to its owner,
// which creates it and deletes it.
class OlympiadPickList::Source : public ui::VirtualListSource {
public:
    explicit Source(OlympiadPickList *owner) : m_owner(owner) {}
    [[nodiscard]] int rowCount() const override { return int(m_owner->m_shown.size()); }
    [[nodiscard]] int estimatedRowHeight(int, int) const override { return kPickRowHeight; }
    QWidget *createRow(int, QWidget *parent) override
    {
        auto *row = new OlympiadPickRow;
        row->setParent(parent);
        // Asks the row for its olympiad at the moment of the tap, because the row may have been
        // bound to another one since it was created.
        row->onPressed = [owner = m_owner, row] {
            if (owner->m_onTap)
                owner->m_onTap(row->olympiad());
        };
        return row;
    }
    void bindRow(QWidget *widget, int row) override
    {
        const OlympiadRef &o = m_owner->m_shown[row];
        const bool selected = m_owner->m_selected.contains(o.id);
        // At the limit only unselected rows are disabled; the selected ones stay active so that a
        // tap can still remove them.
        static_cast<OlympiadPickRow *>(widget)->bind(o, selected, !selected && m_owner->isFull());
    }

private:
    OlympiadPickList *m_owner;
};

// Lower-cases first, so the switch needs only small letters, then replaces accented ones in place:
// "Física" becomes "fisica". Letters not listed pass through unchanged.
QString foldForSearch(const QString &text)
{
    QString out = text.toLower();
    for (QChar &c : out) {
        switch (c.unicode()) {
        case u'á': case u'à': case u'â': case u'ã':
            c = u'a';
            break;
        case u'é': case u'ê':
            c = u'e';
            break;
        case u'í':
            c = u'i';
            break;
        case u'ó': case u'ô': case u'õ':
            c = u'o';
            break;
        case u'ú':
            c = u'u';
            break;
        case u'ç':
            c = u'c';
            break;
        default:
            break;
        }
    }
    return out;
}

QList<OlympiadRef> filterOlympiads(const QList<OlympiadRef> &all, const QString &query)
{
    // Query and names are folded alike, so " FIS " finds "Física". A blank query returns the full
    // list, and matches keep the catalogue's order.
    const QString q = foldForSearch(query.trimmed());
    if (q.isEmpty())
        return all;
    QList<OlympiadRef> out;
    for (const OlympiadRef &o : all)
        if (foldForSearch(o.shortName).contains(q) || foldForSearch(o.name).contains(q))
            out.append(o);
    return out;
}

void OlympiadPickList::setLoader(Loader loader)
{
    // Takes effect at the next load(), a retry included; an empty loader brings back
    // loadPickableOlympiads.
    pickLoader() = std::move(loader);
}

OlympiadPickList::OlympiadPickList(QSet<QString> selected, std::function<void(const OlympiadRef &)> onTap, std::optional<int> maximum,
                                   QWidget *parent)
    : QWidget(parent), m_selected(std::move(selected)), m_onTap(std::move(onTap)), m_max(maximum)
{
    setObjectName(QStringLiteral("OlympiadPickList"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kPickFieldGap);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("OlympiadSearch"));
    m_search->setPlaceholderText(QStringLiteral("Buscar olimpíada"));
    m_search->setAccessibleName(QStringLiteral("Buscar olimpíada"));
    m_search->addAction(ui::IconGlyph{kPickSearchGlyph, kPickSearchGlyphSize, ui::color::TextMuted}.icon(), QLineEdit::LeadingPosition);
    m_search->setStyleSheet(QStringLiteral("QLineEdit{background:%1;border:1px solid %2;border-radius:10px;padding:6px 8px;color:white;"
                                           "font-family:Poppins;font-size:13px;}QLineEdit:focus{border-color:%3;}")
                                .arg(ui::color::PageBackground.color().name(), ui::color::Outline.color().name(),
                                     ui::color::Accent.color().name()));
    connect(m_search, &QLineEdit::textChanged, this, [this] { applyQuery(); });
    column->addWidget(m_search);
    auto *pages = new QWidget;
    // The fixed height keeps the editor from jumping when the pages change.
    pages->setFixedHeight(kListHeight);
    m_stack = new QStackedLayout(pages);
    auto *spinnerPage = new QWidget;
    auto *spinnerBox = new QVBoxLayout(spinnerPage);
    spinnerBox->addWidget(new ui::BusyRing(kPickSpinner, ui::BusyRingStyle{ui::color::Accent, 2}), 0, Qt::AlignCenter);
    // load() picks pages by index, so the order of adding counts: 0 the spinner, 1 the failure, 2
    // the rows.
    m_stack->addWidget(spinnerPage);
    auto *failedPage = new QWidget;
    failedPage->setObjectName(QStringLiteral("OlympiadPickFailed"));
    auto *failedBox = new QVBoxLayout(failedPage);
    failedBox->addStretch(1);
    failedBox->addWidget(new BoardText(QStringLiteral("Não deu pra carregar as olimpíadas."), ProfileType::body(13.5), 0, Qt::AlignHCenter));
    ProfileTextStyle retry = ProfileType::caption(ui::color::Accent);
    retry.weight = 600;
    retry.size = 13.5;
    failedBox->addWidget(new BoardLinkButton(QStringLiteral("Tentar de novo"), retry, std::nullopt, 0, [this] { load(); }), 0,
                         Qt::AlignHCenter);
    failedBox->addStretch(1);
    m_stack->addWidget(failedPage);
    m_list = new ui::VirtualList;
    m_list->setObjectName(QStringLiteral("OlympiadPickRows"));
    m_source = new Source(this);
    m_list->setSource(m_source);
    m_stack->addWidget(m_list);
    column->addWidget(pages);
    // Comes last because a loader that finishes at once may run on to applyQuery(), which needs
    // the search field, the pages and the list.
    load();
}

// Single-choice mode: a tap overwrites the caller's variable and then calls changed(). The
// variable is held by reference, so it must live as long as taps can arrive. A tap replaces the
// choice and never clears it, and changed() has to call setSelected() for the mark to move.
OlympiadPickList *OlympiadPickList::single(std::optional<OlympiadRef> &chosen, std::function<void()> changed)
{
    QSet<QString> selected;
    if (chosen)
        selected << chosen->id;
    return new OlympiadPickList(selected, [&chosen, changed = std::move(changed)](const OlympiadRef &o) {
        chosen = o;
        changed();
    }, std::nullopt);
}

OlympiadPickList::~OlympiadPickList()
{
    // The list is a child widget and outlives this destructor body, so it lets go of the source
    // before that is deleted.
    m_list->setSource(nullptr);
    delete m_source;
}

void OlympiadPickList::load()
{
    m_loading = true;
    m_failed = false;
    m_stack->setCurrentIndex(0);
    QPointer<OlympiadPickList> self(this);
    // The list is passed as a parameter because parameters are copied into the coroutine frame. A
    // capture would live in the lambda object, which is gone once load() returns.
    auto run = [](QPointer<OlympiadPickList> list) -> QCoro::Task<> {
        // The local copy keeps the loader alive during the wait, even if setLoader() replaces the
        // shared one.
        Loader loader = pickLoader() ? pickLoader() : Loader(&loadPickableOlympiads);
        const std::optional<QList<OlympiadRef>> all = co_await loader();
        if (!list)
            co_return;
        list->m_loading = false;
        // No value means failure and shows the retry page, while an empty list counts as loaded
        // and shows no rows.
        list->m_failed = !all;
        list->m_all = all.value_or(QList<OlympiadRef>{});
        list->m_stack->setCurrentIndex(all ? 2 : 1);
        // Applies whatever was typed into the search field while the catalogue was loading.
        list->applyQuery();
    };
    fireAndForget(run(self), "olympiad pick list");
}

void OlympiadPickList::setQuery(const QString &query)
{
    // A changed text emits textChanged, which runs applyQuery(), so no direct call is needed.
    m_search->setText(query);
}

void OlympiadPickList::applyQuery()
{
    // Filters from m_all each time, not from the rows shown, so shortening the query brings rows
    // back.
    m_shown = filterOlympiads(m_all, m_search->text());
    m_list->rowsReset();
}

void OlympiadPickList::setSelected(QSet<QString> selected)
{
    m_selected = std::move(selected);
    // The filter does not depend on the selection, so the rows are only bound again.
    m_list->rowsReset();
}

} // namespace kelvra

#include "moc_olympiad_pick_list.cpp"
