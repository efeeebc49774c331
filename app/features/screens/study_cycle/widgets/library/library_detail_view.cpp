/*
 * Builds the page of one opened library cycle from a LibraryItemDetail. libraryDetailView stacks
 * the sections top to bottom in one column, and a section that depends on the data adds its own
 * spacing, so an absent one leaves no gap. The subjects come last, one LibrarySubjectTile each,
 * built with the item's mode. A tile creates its topic rows at construction and hides them;
 * toggle() then only switches their visibility. A tap on a tag leaves the page through the onTag
 * callback, and nothing here changes the library data.
 */
#include "features/screens/study_cycle/widgets/library/library_detail_view.h"

#include "features/screens/study_cycle/widgets/library/library_kit.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/tooltip.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {

// These code points lie in the Unicode private use area, so they mean something only in the icon
// font that draws them.
constexpr char32_t kDetailGlyphInstalled = 0xE226;
constexpr char32_t kDetailGlyphSize = 0xE529;
constexpr char32_t kDetailGlyphDownloads = 0xE455;
constexpr char32_t kDetailGlyphRoutine = 0xE304;
constexpr char32_t kDetailGlyphChevron = 0xE06D;
constexpr char32_t kDetailGlyphFrequent = 0xE0D2;

// The switch has no default, so a compiler can warn when a new mode is not handled. planejado
// breaks out to the final return, which also answers for a value outside the enum.
char32_t modeGlyph(StudyGroupMode mode)
{
    switch (mode) {
    case StudyGroupMode::rodizio: return 0xE146;
    case StudyGroupMode::lista: return 0xE1D0;
    case StudyGroupMode::planejado: break;
    }
    return 0xE53E;
}

// Falls through to planejado in the same way as modeGlyph(); a new mode needs a case in both, or
// it shows up as planned.
QString modeText(StudyGroupMode mode)
{
    switch (mode) {
    case StudyGroupMode::rodizio: return QStringLiteral("Rodízio de matérias");
    case StudyGroupMode::lista: return QStringLiteral("Lista de tarefas");
    case StudyGroupMode::planejado: break;
    }
    return QStringLiteral("Planejado até a prova");
}

// One colour gives the whole note its tone: 10% opaque for the fill, 30% for the border, full for
// the icon. The text has the stretch and the icon is pinned to the top, so it stays beside the
// first line of a longer text.
QWidget *detailNote(const Responsive &r, char32_t glyph, ui::Rgba color, const QString &text)
{
    auto *box = new LibraryBox(color.withAlpha(0.1), color.withAlpha(0.3), ui::radius::Px12);
    box->setObjectName(QStringLiteral("LibraryInstalledNote"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(int(r.space(12)), int(r.space(10)), int(r.space(12)), int(r.space(10)));
    row->setSpacing(int(r.space(10)));
    row->addWidget(libIcon(r, glyph, 16, color), 0, Qt::AlignTop);
    row->addWidget(libLabel(r, text, 12.5, ui::color::TextBody, ui::FontWeight::Regular, 0, 1.4), 1);
    return box;
}

QString topicCountText(int n)
{
    if (n == 0)
        return QStringLiteral("estudada como um todo");
    return QString::number(n) + (n == 1 ? QStringLiteral(" conteúdo") : QStringLiteral(" conteúdos"));
}

class SubjectHeader : public ui::Pressable {
public:
    using ui::Pressable::Pressable;
};

} // namespace

// Builds the header first and the topic list after it. The mode matters only for the frequency
// mark on the topics.
LibrarySubjectTile::LibrarySubjectTile(const Responsive &r, const LibrarySubject &subject, StudyGroupMode mode)
{
    setObjectName(QStringLiteral("LibrarySubjectTile"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, int(r.space(6)));
    auto *box = new LibraryBox(ui::color::PageBackground, ui::color::Hairline, ui::radius::Px12);
    outer->addWidget(box);
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *header = new SubjectHeader;
    header->setObjectName(QStringLiteral("LibrarySubjectHeader"));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(int(r.space(14)), int(r.space(11)), int(r.space(14)), int(r.space(11)));
    row->setSpacing(0);
    row->addWidget(libLabel(r, subject.name, 13.5, ui::color::TextPrimary, ui::FontWeight::SemiBold, 1), 1);
    if (subject.examPhase2) {
        row->addWidget(libLabel(r, QStringLiteral("2ª fase"), 11, ui::color::Gold, ui::FontWeight::Regular, 1));
        row->addSpacing(int(r.space(10)));
    }
    auto *count = libLabel(r, topicCountText(int(subject.topics.size())), 11.5, ui::color::TextMuted, ui::FontWeight::Regular, 1);
    count->setObjectName(QStringLiteral("LibrarySubjectCount"));
    row->addWidget(count);
    col->addWidget(header);
    // Without topics the tile ends as a plain header: no chevron, no hand cursor, no button role
    // and no press handler. m_topics stays null, which toggle() relies on.
    if (subject.topics.isEmpty())
        return;
    row->addSpacing(int(r.space(6)));
    row->addWidget(libIcon(r, kDetailGlyphChevron, 16, ui::color::TextMuted));
    header->setCursor(Qt::PointingHandCursor);
    ui::setAccessibleRole(header, QAccessible::Button);
    header->setAccessibleName(subject.name);
    // Capturing this is sound because the header sits inside the tile's own box and is destroyed
    // with it.
    header->onPressed = [this] { toggle(); };
    m_topics = new QWidget;
    m_topics->setObjectName(QStringLiteral("LibrarySubjectTopics"));
    auto *list = new QVBoxLayout(m_topics);
    list->setContentsMargins(int(r.space(14)), 0, int(r.space(14)), int(r.space(10)));
    list->setSpacing(int(r.space(6)));
    int n = 0;
    for (const LibraryTopic &t : subject.topics) {
        auto *line = new QHBoxLayout;
        auto *number = libLabel(r, QString::number(++n), 11, ui::color::TextMuted, ui::FontWeight::Regular, 1);
        // The fixed width makes the topic names start at the same place whether the number has one
        // digit or two.
        number->setFixedWidth(int(r.space(24)));
        line->addWidget(number);
        line->addWidget(libLabel(r, t.name, 12.5, ui::color::TextBody), 1);
        // The gold mark needs a priority of 3 or more, so 2 shows none. In a task list it is left
        // out whatever the priority.
        if (mode != StudyGroupMode::lista && t.priority > 2) {
            QWidget *mark = libIcon(r, kDetailGlyphFrequent, 13, ui::color::Gold);
            mark->setObjectName(QStringLiteral("LibraryFrequentMark"));
            ui::Tooltip::attach(mark, QStringLiteral("Cai bastante"));
            line->addWidget(mark);
        }
        list->addLayout(line);
    }
    // Hidden explicitly to match m_expanded, which starts false; otherwise the list would appear
    // together with the tile.
    m_topics->setVisible(false);
    col->addWidget(m_topics);
}

// Does nothing on a tile without topics, so expanded() stays false there.
void LibrarySubjectTile::toggle()
{
    if (!m_topics)
        return;
    m_expanded = !m_expanded;
    m_topics->setVisible(m_expanded);
}

// The returned widget has no parent yet, so the caller has to place it in a layout or own it.
// onTag must be callable when the item has tags, since the chips call it without checking.
QWidget *libraryDetailView(const Responsive &r, const LibraryItemDetail &detail, std::function<void(QString)> onTag)
{
    const LibraryItem &item = detail.item;
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("LibraryDetailView"));
    auto *col = new QVBoxLayout(view);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setSpacing(int(r.space(14)));
    top->addWidget(libraryItemIcon(r, item, 56), 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(int(r.space(5)));
    titles->addWidget(libLabel(r, item.title, 20, ui::color::TextPrimary, ui::FontWeight::ExtraBold, 0, 1.2));
    titles->addWidget(libraryAuthorLine(r, item, 13));
    top->addLayout(titles, 1);
    col->addLayout(top);

    col->addSpacing(int(r.space(16)));
    auto *metas = new QWidget;
    auto *flow = new ui::FlowLayout(int(r.space(16)), metas);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(libraryMeta(r, kDetailGlyphDownloads, item.downloadsLabel(), ui::color::TextBody));
    flow->addWidget(libraryMeta(r, libraryCategoryIcon(item.category), libraryCategoryLabel(item.category), ui::color::TextBody));
    flow->addWidget(libraryMeta(r, kDetailGlyphSize, item.sizeLabel(), ui::color::TextBody));
    flow->addWidget(libraryMeta(r, modeGlyph(item.mode), modeText(item.mode), ui::color::TextBody));
    if (item.hasRoutine)
        flow->addWidget(libraryMeta(r, kDetailGlyphRoutine, QStringLiteral("Traz horários do autor"), ui::color::TextBody));
    col->addWidget(metas);

    // The note tells the student that using the cycle again creates another one, so being
    // installed does not close the way to a second use.
    if (item.installed) {
        col->addSpacing(int(r.space(14)));
        col->addWidget(detailNote(r, kDetailGlyphInstalled, ui::color::Success,
                                  QStringLiteral("Você já usou este ciclo. Usar de novo cria outro ciclo, sem mexer no que você já tem.")));
    }
    if (!item.description.isEmpty()) {
        col->addSpacing(int(r.space(18)));
        col->addWidget(libLabel(r, item.description, 13.5, ui::color::TextBody, ui::FontWeight::Regular, 0, 1.5));
    }
    if (!item.tags.isEmpty()) {
        col->addSpacing(int(r.space(14)));
        auto *tags = new QWidget;
        auto *tagFlow = new ui::FlowLayout(int(r.space(6)), tags);
        tagFlow->setContentsMargins(0, 0, 0, 0);
        // Each chip keeps its own copies of onTag and of the tag, because the parameter and the
        // loop reference are gone by the time a chip is pressed.
        for (const QString &tag : item.tags)
            tagFlow->addWidget(new LibraryTagChip(r, tag, false, [onTag, tag] { onTag(tag); }));
        col->addWidget(tags);
    }
    col->addSpacing(int(r.space(22)));
    col->addWidget(libLabel(r, QStringLiteral("O QUE VEM NO CICLO"), 10.5, ui::color::TextMuted, ui::FontWeight::Bold, 1));
    col->addSpacing(int(r.space(10)));
    for (const LibrarySubject &s : detail.subjects)
        col->addWidget(new LibrarySubjectTile(r, s, item.mode));
    // Takes up the spare height, so a short page keeps its sections together at the top.
    col->addStretch(1);
    return view;
}

} // namespace kelvra
