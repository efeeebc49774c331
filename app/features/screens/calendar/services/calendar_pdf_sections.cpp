/*
 * Builds the visible pieces of the calendar PDF out of small helpers for text, gaps, rules, pills
 * and grouped columns. Each function reads the kit and the calendar data, changes neither, and
 * returns units that are not yet placed on a page. The cover and the closing block share qrBlock()
 * and disclaimerBox(), while exams and months share sectionHeading() and row(). An empty web
 * address removes the site link, the QR code and its caption, and a row's past flag turns it grey.
 */
#include "features/screens/calendar/services/calendar_pdf_sections.h"

#include "core/services/pdf/widgets/pdf_branding_logo.h"
#include "features/screens/calendar/services/calendar_pdf_style.h"
#include "platform/documents/pdf_box.h"
#include "platform/documents/pdf_column.h"
#include "platform/documents/pdf_inseparable.h"
#include "platform/documents/pdf_link_area.h"
#include "platform/documents/pdf_page_filler.h"
#include "platform/documents/pdf_paragraph.h"
#include "platform/documents/pdf_qr.h"
#include "platform/documents/pdf_row.h"
#include "platform/documents/pdf_rule.h"
#include "platform/documents/pdf_svg.h"
#include "platform/documents/pdf_wrap.h"

namespace kelvra::calendar_pdf {

using namespace documents;

namespace {

// Serves both as the drawn side of the QR code and as the width of its row item, so the two cannot
// drift apart.
constexpr qreal kQrSide = 74;
// The day and pill columns have fixed widths so that titles line up from row to row, however long
// a label is.
constexpr qreal kDayColumn = 66;
constexpr qreal kPillColumn = 62;
constexpr qreal kPillRadius = 8;
constexpr QMarginsF kPillPadding{6, 2, 6, 2};
constexpr QMarginsF kStatPadding{12, 10, 12, 10};
constexpr QMarginsF kChipPadding{8, 3, 8, 3};
constexpr qreal kFooterIcon = 11;

// Plain text goes through here. The title in row() and the caption in qrBlock() build their
// paragraphs directly, because their runs carry a link.
PdfUnitPtr say(const Kit &kit, const QString &text, const TextLook &look, const PdfParagraphStyle &paragraph = {})
{
    return questions_pdf::text(text, kit.fonts, look, paragraph);
}

PdfUnitPtr gap(qreal height)
{
    return PdfRule::space(height);
}

// The height is 0, so a horizontal gap never makes its row taller. Callers repeat the width in the
// row item as a fixed width.
PdfUnitPtr hgap(qreal width)
{
    return PdfRule::space(0, width);
}

PdfUnitPtr rule(qreal thickness, QRgb color)
{
    return std::make_shared<PdfRule>(thickness, QColor::fromRgba(color));
}

PdfUnitPtr column(std::vector<PdfUnitPtr> units, PdfCrossAlign align = PdfCrossAlign::Stretch)
{
    return PdfColumn::of(std::move(units), 0, align);
}

// Stacks the units and wraps them as one inseparable block, which is how headings stay with a
// first row and a row stays with its rule.
PdfUnitPtr together(std::vector<PdfUnitPtr> units)
{
    return std::make_shared<PdfInseparable>(column(std::move(units)));
}

PdfUnitPtr pill(const Kit &kit, const QString &label, QRgb text, QRgb fill)
{
    PdfBoxStyle style;
    style.fill = QColor::fromRgba(fill);
    style.corners = PdfCorners::all(kPillRadius);
    style.padding = kPillPadding;
    return std::make_shared<PdfBox>(say(kit, label, {Weight::SemiBold, 7, text}), style);
}

PdfUnitPtr logoRow(const Kit &kit, qreal size)
{
    return pdfBrandingLogo(kit.brand, QColor::fromRgba(kInk), size);
}

// The calendar's opening page, top to bottom, without its flexible space.
PdfUnitPtr coverTop(const Kit &kit, const CalendarPdfData &data)
{
    auto head = std::make_shared<PdfRow>(
        std::vector<PdfRow::Item>{{logoRow(kit, 34)},
                                  {say(kit, QStringLiteral("Gerado em ") + data.generatedOn, {Weight::Regular, 8.5, kSlate})}},
        0, PdfRowAlign::Center, PdfRowSpread::SpaceBetween);
    // The upcoming edition prints the day it was generated, because what is still to come depends
    // on that day.
    const QString intro =
        data.upcomingOnly
            ? QStringLiteral("Inscrições, provas, gabaritos, resultados e recursos das principais olimpíadas. Esta edição "
                             "traz só o que ainda vai acontecer ou está rolando em ") +
                  data.generatedOn + QLatin1Char('.')
            : QStringLiteral("Inscrições, provas, gabaritos, resultados e recursos das principais olimpíadas, organizados "
                             "mês a mês para você não perder nenhum prazo.");
    // Four equal shares of the width. The first number is the size of the same name list that is
    // printed as chips below, so the two agree.
    auto stats = std::make_shared<PdfRow>(
        std::vector<PdfRow::Item>{
            {stat(kit, QString::number(data.olympiadNames.size()), QStringLiteral("olimpíadas")), PdfRowWidth::Rest},
            {stat(kit, QString::number(data.examCount), QStringLiteral("provas")), PdfRowWidth::Rest},
            {stat(kit, QString::number(data.registrationCount), QStringLiteral("inscrições")), PdfRowWidth::Rest},
            {stat(kit, QString::number(data.totalCount), QStringLiteral("datas no total")), PdfRowWidth::Rest}},
        10);
    PdfParagraphStyle tight;
    tight.lineHeight = 1.0;
    PdfParagraphStyle loose;
    loose.lineHeight = 1.05;
    PdfParagraphStyle intoText;
    intoText.lineSpacing = 3;
    // The two title words are separate paragraphs, which fixes the line break between them. The
    // short gold bar sits in a row of its own to get a fixed width of 64 instead of the column's
    // full width.
    std::vector<PdfUnitPtr> items{
        head,
        gap(10),
        rule(2.5, kGold),
        gap(70),
        say(kit, QStringLiteral("TODAS AS DATAS DAS OLIMPÍADAS, EM UM SÓ LUGAR"), {Weight::SemiBold, 8.5, kPurple, 1.4}),
        gap(10),
        say(kit, QStringLiteral("Calendário"), {Weight::Bold, 44, kInk}, tight),
        say(kit, QStringLiteral("Olímpico"), {Weight::Bold, 44, kInk}, loose),
        gap(6),
        say(kit, data.yearsLabel, {Weight::Bold, 44, kPurple}, loose),
        gap(14),
        std::make_shared<PdfRow>(std::vector<PdfRow::Item>{{std::make_shared<PdfRule>(3, QColor::fromRgba(kGold), 64), PdfRowWidth::Fixed, 64}}),
        gap(14),
        say(kit, intro, {Weight::Regular, 11, kSlate}, intoText),
        gap(30),
        stats};
    // Without names the gap, the small heading and the chips are all left out, so no heading
    // stands over an empty list.
    if (!data.olympiadNames.isEmpty()) {
        std::vector<PdfUnitPtr> chips;
        PdfBoxStyle chipStyle;
        chipStyle.border = QColor::fromRgba(kLine);
        chipStyle.borderWidth = 0.6;
        chipStyle.corners = PdfCorners::all(10);
        chipStyle.padding = kChipPadding;
        for (const QString &name : data.olympiadNames)
            chips.push_back(std::make_shared<PdfBox>(say(kit, name, {Weight::Medium, 8, kInk}), chipStyle));
        items.push_back(gap(22));
        items.push_back(say(kit, QStringLiteral("OLIMPÍADAS INCLUÍDAS"), {Weight::SemiBold, 7, kMist, 1.0}));
        items.push_back(gap(7));
        items.push_back(std::make_shared<PdfWrap>(std::move(chips), 5, 5));
    }
    return PdfColumn::of(std::move(items));
}

} // namespace

QString calendarPageUrl(const PdfWebAddress &web)
{
    // The empty check comes before the join; otherwise the path alone would come back and look
    // like an address. qrBlock() takes the empty result as the sign to leave out the code.
    return web.isEmpty() ? QString() : web.httpsUrl + QLatin1String(kCalendarPagePath);
}

QString calendarPageCaption(const PdfWebAddress &web)
{
    return web.isEmpty() ? QString() : web.domain + QLatin1String(kCalendarPagePath);
}

PdfUnitPtr cover(const Kit &kit, const CalendarPdfData &data)
{
    // Both parts are built once and shared with the closure, which only measures and stacks them.
    PdfUnitPtr top = coverTop(kit, data);
    PdfUnitPtr foot = column({qrBlock(kit), gap(12), disclaimerBox(kit)});
    // The free height is known only when the page's space is handed in, so the gap is worked out
    // there. Both parts are measured at that same width, since text wraps differently at another
    // one.
    return std::make_shared<PdfPageFiller>([top, foot](QSizeF space) -> PdfUnitPtr {
        // With a height of 700, a top of 450 and a foot of 180, the gap is 70 and the foot ends at
        // the page's bottom. With 500 and 250 the result is -50, which the next line raises to 0,
        // so the foot simply follows the top.
        const qreal free = space.height() - top->heightFor(space.width()) - foot->heightFor(space.width());
        return column({top, gap(std::max<qreal>(0, free)), foot});
    });
}

PdfUnitPtr stat(const Kit &kit, const QString &value, const QString &label)
{
    PdfParagraphStyle tight;
    tight.lineHeight = 1.0;
    PdfBoxStyle style;
    style.border = QColor::fromRgba(kLine);
    style.borderWidth = 0.8;
    style.corners = PdfCorners::all(8);
    style.padding = kStatPadding;
    return std::make_shared<PdfBox>(column({say(kit, value, {Weight::Bold, 24, kPurple}, tight), gap(3),
                                            say(kit, label, {Weight::Regular, 8.5, kSlate})}),
                                    style);
}

PdfUnitPtr pageHeader(const Kit &kit, const CalendarPdfData &data)
{
    auto top = std::make_shared<PdfRow>(
        std::vector<PdfRow::Item>{
            {logoRow(kit, 17)},
            {say(kit, QStringLiteral("Calendário Olímpico ") + data.yearsLabel, {Weight::Medium, 8.5, kSlate})}},
        0, PdfRowAlign::Center, PdfRowSpread::SpaceBetween);
    // The last gap belongs to the header, so it keeps the body's first line away from the gold
    // rule on each page.
    return column({top, gap(6), rule(1.2, kGold), gap(14)});
}

PdfUnitPtr pageFooter(const Kit &kit, int page, int count)
{
    PdfParagraphStyle centred;
    centred.alignment = Qt::AlignHCenter;
    std::vector<PdfRow::Item> items;
    // Without a site the icon and domain are dropped together; the notice and the page number
    // still appear.
    if (!kit.web.isEmpty()) {
        auto site = std::make_shared<PdfRow>(
            std::vector<PdfRow::Item>{
                {std::make_shared<PdfSvg>(kit.brand.iconSvg, QSizeF(kFooterIcon, kFooterIcon)), PdfRowWidth::Fixed, kFooterIcon},
                {hgap(4), PdfRowWidth::Fixed, 4},
                {say(kit, kit.web.domain, {Weight::Medium, 8.5, kSlate})}},
            0, PdfRowAlign::Center);
        items.push_back({std::make_shared<PdfLinkArea>(site, kit.web.httpsUrl, kit.fonts.regular)});
    }
    // The notice takes the width the other items leave and is centred in it. The fixed gaps on
    // both sides keep long text from touching the site or the page number.
    items.push_back({hgap(14), PdfRowWidth::Fixed, 14});
    items.push_back({say(kit,
                         QStringLiteral("Datas compiladas pelo Kelvra, sem vínculo com as organizadoras. Confira sempre o "
                                        "edital oficial."),
                         {Weight::Regular, 7, kSlate}, centred),
                     PdfRowWidth::Rest});
    items.push_back({hgap(14), PdfRowWidth::Fixed, 14});
    // arg() fills the lowest-numbered marker first, so the page has to be passed before the count.
    items.push_back({say(kit, QStringLiteral("Página %1 de %2").arg(page).arg(count), {Weight::Regular, 8.5, kSlate})});
    return column({gap(8), rule(0.5, kLine), gap(6), std::make_shared<PdfRow>(std::move(items), 0, PdfRowAlign::Center)});
}

PdfUnitPtr legend(const Kit &kit, const CalendarPdfData &data)
{
    std::vector<PdfUnitPtr> entries;
    for (const CalendarPdfLegend &entry : data.legend) {
        // Text and fill both derive from the entry's one colour, through the same deepen() and
        // tint() that row() uses. A type given the same colour in both places therefore gets a
        // matching pill in the months.
        entries.push_back(std::make_shared<PdfRow>(
            std::vector<PdfRow::Item>{{pill(kit, entry.label, deepen(entry.colorArgb), tint(entry.colorArgb))},
                                      {hgap(5), PdfRowWidth::Fixed, 5},
                                      {say(kit, entry.description, {Weight::Regular, 8, kSlate})}},
            0, PdfRowAlign::Center));
    }
    // Explains two things row() does: past dates are drawn in grey, and a title with an address
    // becomes a link. It names the generation day, as the printed page cannot update itself.
    const QString note = QStringLiteral("Datas em cinza já passaram em ") + data.generatedOn +
                         QStringLiteral(". Onde o título é um link, ele leva ao site oficial do evento.");
    return column({std::make_shared<PdfWrap>(std::move(entries), 16, 6), gap(6),
                   say(kit, note, {Weight::Regular, 8, kSlate})});
}

PdfUnitPtr sectionHeading(const Kit &kit, const QString &title, const QString &trailing, qreal size)
{
    // Title and trailing count are pushed to opposite ends and aligned at the bottom, because
    // their text sizes differ.
    auto top = std::make_shared<PdfRow>(
        std::vector<PdfRow::Item>{{say(kit, title, {Weight::Bold, size, kInk})},
                                  {say(kit, trailing, {Weight::Regular, 8, kMist})}},
        0, PdfRowAlign::Bottom, PdfRowSpread::SpaceBetween);
    return column({top, gap(4), rule(1.5, kGold), gap(4)});
}

std::vector<PdfUnitPtr> examsSection(const Kit &kit, const CalendarPdfData &data)
{
    std::vector<PdfUnitPtr> out;
    // Returning here leaves out the heading and the final gap, and protects first() below, which
    // must not be called on an empty list.
    if (data.exams.isEmpty())
        return out;
    const PdfUnitPtr heading = sectionHeading(kit, QStringLiteral("Provas para ficar de olho"),
                                              plural(int(data.exams.size()), QStringLiteral("prova"), QStringLiteral("provas")), 16);
    // The heading is tied to the first exam so that it cannot be left alone at the foot of a page.
    // The loop then starts at 1, since row 0 is already placed: three exams give the heading with
    // the first, two single rows and the gap.
    out.push_back(together({heading, row(kit, data.exams.first(), false)}));
    for (qsizetype i = 1; i < data.exams.size(); ++i)
        out.push_back(row(kit, data.exams[i], false));
    out.push_back(gap(26));
    return out;
}

std::vector<PdfUnitPtr> monthsSection(const Kit &kit, const CalendarPdfData &data)
{
    std::vector<PdfUnitPtr> out{say(kit, QStringLiteral("Mês a mês"), {Weight::Bold, 10, kPurple, 1.2}), gap(8)};
    for (const CalendarPdfMonth &month : data.months) {
        // A month without rows gets no heading, and first() below needs at least one row.
        if (month.rows.isEmpty())
            continue;
        const int k = int(month.rows.size());
        // One row reads "1 data", twelve read "12 datas".
        const QString count = QString::number(k) + (k == 1 ? QStringLiteral(" data") : QStringLiteral(" datas"));
        // The leading gap is inside the block, so the space above a month moves with its heading.
        // As with the exams, the first row is placed here and the loop goes on from 1.
        out.push_back(together({gap(10), sectionHeading(kit, month.label, count), row(kit, month.rows.first(), true)}));
        for (qsizetype i = 1; i < month.rows.size(); ++i)
            out.push_back(row(kit, month.rows[i], true));
    }
    return out;
}

PdfUnitPtr row(const Kit &kit, const CalendarPdfRow &r, bool full)
{
    // Every text colour in the row passes through this choice, so a past row turns grey as a
    // whole. The reference to r is fine because the lambda is used only during this call.
    auto ink = [&r](QRgb own) { return r.isPast ? kPast : own; };
    std::vector<PdfRow::Item> items;
    items.push_back({column({say(kit, r.dayLabel, {Weight::Bold, 10, ink(kInk)}),
                             say(kit, r.whenLabel, {Weight::Regular, 7.5, ink(kSlate)})}),
                     PdfRowWidth::Fixed, kDayColumn});
    // A compact row has no pill column at all, so its text column gains those 62 units of width.
    if (full) {
        const PdfUnitPtr typePill = r.isPast ? pill(kit, r.typeLabel, kPast, kPastFill)
                                             : pill(kit, r.typeLabel, deepen(r.colorArgb), tint(r.colorArgb));
        // Start alignment keeps the pill as wide as its label; the helper's default would stretch
        // its fill across the column.
        items.push_back({column({typePill}, PdfCrossAlign::Start), PdfRowWidth::Fixed, kPillColumn});
    }
    std::vector<PdfUnitPtr> texts;
    // An empty name is skipped, since it would otherwise leave a blank line above the title.
    if (!r.olympiad.isEmpty())
        texts.push_back(say(kit, r.olympiad, {Weight::SemiBold, 8, ink(kPurple)}));
    PdfParagraphStyle titleStyle;
    titleStyle.lineSpacing = 1.5;
    // Built from a run because the title may carry the event's address; a row without one passes
    // an empty string.
    texts.push_back(std::make_shared<PdfParagraph>(
        QList<PdfTextRun>{questions_pdf::run(r.title, kit.fonts, {Weight::Regular, 9, ink(kBody)}, r.url.value_or(QString()))},
        kit.fonts.theme(), titleStyle));
    if (!r.tags.isEmpty()) {
        texts.push_back(gap(2));
        texts.push_back(say(kit, r.tags.join(QStringLiteral("  ·  ")), {Weight::Regular, 7, ink(kSlate)}));
    }
    items.push_back({column(std::move(texts)), PdfRowWidth::Rest});
    // Past rows also say so in words, so the state does not rest on grey ink alone. The small gap
    // on top lowers the word slightly.
    if (r.isPast) {
        items.push_back({hgap(6), PdfRowWidth::Fixed, 6});
        items.push_back({column({gap(2), say(kit, QStringLiteral("passou"), {Weight::Regular, 6.5, kPast})})});
    }
    // The spacing and the thin rule are part of the block, so a page break cannot part a row from
    // its separator.
    return together({gap(5), std::make_shared<PdfRow>(std::move(items)), gap(5), rule(0.4, kLine)});
}

PdfUnitPtr closing(const Kit &kit)
{
    // The same two blocks as at the cover's foot, kept together here because this one sits in the
    // flowing body.
    return together({qrBlock(kit), gap(10), disclaimerBox(kit)});
}

PdfUnitPtr qrBlock(const Kit &kit)
{
    PdfParagraphStyle spaced;
    spaced.lineSpacing = 2;
    std::vector<PdfUnitPtr> texts{
        say(kit, QStringLiteral("Datas sempre atualizadas, com lembrete no celular"), {Weight::Bold, 11.5, kInk}), gap(4),
        say(kit,
            QStringLiteral("Aponte a câmera para o QR code e acompanhe o Calendário Olímpico no Kelvra: filtre por "
                           "olimpíada e ative o aviso de inscrição e de prova. Pelo Kelvra você também estuda com "
                           "questões de olimpíadas e do ENEM, faz simulados e treina com o ciclo de estudos."),
            {Weight::Regular, 8.5, kSlate}, spaced)};
    std::vector<PdfRow::Item> items;
    const QString address = calendarPageUrl(kit.web);
    // Code, spacing and caption depend on the address together. Without one, the text column is
    // the only item and takes the whole width.
    if (!address.isEmpty()) {
        // Low error correction spends less of the code on redundancy, so the address needs fewer
        // modules and each is larger within the fixed side.
        auto code = std::make_shared<PdfQr>(QrMatrix::encode(address, QrLevel::Low), kQrSide, QColor::fromRgba(kInk));
        // The link area makes the code clickable on screen, leading to the same address that a
        // camera reads from it.
        items.push_back({std::make_shared<PdfLinkArea>(code, address, kit.fonts.regular), PdfRowWidth::Fixed, kQrSide});
        items.push_back({hgap(16), PdfRowWidth::Fixed, 16});
        texts.push_back(gap(5));
        texts.push_back(std::make_shared<PdfParagraph>(
            QList<PdfTextRun>{questions_pdf::run(calendarPageCaption(kit.web), kit.fonts, {Weight::SemiBold, 9, kPurple}, address)},
            kit.fonts.theme()));
    }
    // Added after the branch, because the branch may still append the caption and this move
    // empties the list.
    items.push_back({column(std::move(texts)), PdfRowWidth::Rest});
    PdfBoxStyle style;
    style.border = QColor::fromRgba(kLine);
    style.borderWidth = 0.8;
    style.corners = PdfCorners::all(8);
    style.padding = QMarginsF(12, 12, 12, 12);
    return std::make_shared<PdfBox>(std::make_shared<PdfRow>(std::move(items), 0, PdfRowAlign::Center), style);
}

PdfUnitPtr disclaimerBox(const Kit &kit)
{
    PdfParagraphStyle spaced;
    spaced.lineSpacing = 2;
    PdfBoxStyle inner;
    // The padding is on the inner box, not the outer one, so the purple bar can sit flush with the
    // edge of the filled notice.
    inner.padding = QMarginsF(12, 9, 12, 9);
    auto texts = std::make_shared<PdfBox>(
        column({say(kit, QStringLiteral("Aviso importante"), {Weight::Bold, 9.5, kInk}), gap(3),
                say(kit,
                    QStringLiteral("O Kelvra apenas compilou estas datas e não tem nenhum vínculo com as organizadoras "
                                   "das olimpíadas. Datas podem mudar: confira sempre o edital e o site oficial de cada "
                                   "olimpíada antes de se inscrever ou fazer a prova."),
                    {Weight::Regular, 8.5, kBody}, spaced)}),
        inner);
    PdfBoxStyle outer;
    outer.fill = QColor::fromRgba(kNoticeFill);
    // The bar is a box without content, only a fill; its width of 3 comes from the row item that
    // holds it.
    PdfBoxStyle bar;
    bar.fill = QColor::fromRgba(kPurple);
    return std::make_shared<PdfBox>(
        std::make_shared<PdfRow>(std::vector<PdfRow::Item>{{std::make_shared<PdfBox>(nullptr, bar), PdfRowWidth::Fixed, 3, true},
                                                           {texts, PdfRowWidth::Rest}}),
        outer);
}

} // namespace kelvra::calendar_pdf
