/*
 * Collects name and data line by line until takeBlock() empties the pending state and decides
 * whether the result counts. Both an ending line and the stream's end lead there, so the framing's
 * drop rules apply alike to either.
 */
#include "platform/net/sse_block_assembler.h"

namespace kelvra::net {

SseFraming SseFraming::standard()
{
    return {};
}

SseFraming SseFraming::compactJson()
{
    SseFraming f;
    f.blankLineEndsBlock = true;
    f.trimValues = true;
    f.dataSeparator.clear();
    // With no default name, takeBlock() drops blocks that had no event line.
    f.defaultName.clear();
    f.dropEmptyData = true;
    f.ignoredData = {QStringLiteral("[DONE]")};
    f.deliverUnterminated = true;
    return f;
}

SseBlockAssembler::SseBlockAssembler(SseFraming framing) : m_framing(std::move(framing))
{
}

std::optional<SseBlock> SseBlockAssembler::addLine(QStringView line)
{
    const bool ends = m_framing.blankLineEndsBlock ? line.trimmed().isEmpty() : line.isEmpty();
    if (ends)
        return takeBlock();
    if (line.startsWith(u':'))
        return std::nullopt;
    const qsizetype colon = line.indexOf(u':');
    const QStringView field = colon < 0 ? line : line.left(colon);
    // From "data:  x" the standard framing keeps " x", the compact one "x". A line without a colon
    // is a field with an empty value.
    QStringView value = colon < 0 ? QStringView() : line.mid(colon + 1);
    if (m_framing.trimValues)
        value = value.trimmed();
    else if (value.startsWith(u' '))
        value = value.mid(1);
    if (field == u"event") {
        m_name = value.toString();
    } else if (field == u"data") {
        // Lines are counted because an empty first one still needs a separator after it: "data:"
        // then "data: a" gives "\na" in the standard framing.
        if (m_dataLines++ > 0)
            m_data += m_framing.dataSeparator;
        m_data += value;
    }
    return std::nullopt;
}

std::optional<SseBlock> SseBlockAssembler::finish()
{
    if (!m_framing.deliverUnterminated) {
        m_name.clear();
        m_data.clear();
        m_dataLines = 0;
        return std::nullopt;
    }
    return takeBlock();
}

std::optional<SseBlock> SseBlockAssembler::takeBlock()
{
    SseBlock block{m_name.isEmpty() ? m_framing.defaultName : m_name, m_data};
    const bool hadData = m_dataLines > 0;
    m_name.clear();
    m_data.clear();
    m_dataLines = 0;
    if (!hadData || block.name.isEmpty())
        return std::nullopt;
    if (m_framing.dropEmptyData && block.data.isEmpty())
        return std::nullopt;
    if (m_framing.ignoredData.contains(block.data))
        return std::nullopt;
    return block;
}

} // namespace kelvra::net
