/*
 * Answers questions about a laid-out report without changing it. Callers count pages from 1 while
 * the vector counts from 0, and a page out of range gives an empty result. Items refer to their
 * report object by an index into objectNames.
 */
#include "platform/report/document.h"

namespace platform::report {

int Document::pageOfRow(int row) const
{
    // Pages start at 1, so 0 says that the row has no page.
    return row >= 0 && row < int(rowPages.size()) ? rowPages[size_t(row)] : 0;
}

QString Document::itemText(int page, const PageItem &item) const
{
    if (!item.deferred)
        return item.text;
    // On page 2 of 5, "%1 / %2" becomes "2 / 5". The stored text keeps its placeholders.
    QString out = item.text;
    out.replace(QStringLiteral("%1"), QString::number(page));
    out.replace(QStringLiteral("%2"), QString::number(pageCount()));
    return out;
}

QStringList Document::pageTexts(int page) const
{
    QStringList out;
    if (page < 1 || page > pageCount())
        return out;
    for (const PageItem &it : pages[size_t(page - 1)].items) {
        if (it.kind == PageItem::Kind::Text)
            out.append(itemText(page, it));
    }
    return out;
}

std::vector<const PageItem *> Document::itemsOf(int page, const QString &objectName) const
{
    std::vector<const PageItem *> out;
    if (page < 1 || page > pageCount())
        return out;
    const int index = objectNames.indexOf(objectName);
    if (index < 0)
        return out;
    for (const PageItem &it : pages[size_t(page - 1)].items) {
        // The pointers lead into the page's own items and hold only while these are left
        // unchanged.
        if (it.object == index)
            out.push_back(&it);
    }
    return out;
}

const PageItem *Document::clickableAt(int page, const QPoint &twips) const
{
    if (page < 1 || page > pageCount())
        return nullptr;
    const auto &items = pages[size_t(page - 1)].items;
    // The last item drawn is the one on top.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        // Items without a payload are looked through, so a clickable item under a plain one is
        // still found.
        if (!it->payload.isEmpty() && it->rect.contains(twips))
            return &*it;
    }
    return nullptr;
}

QString Document::objectName(const PageItem &item) const
{
    return item.object >= 0 && item.object < objectNames.size() ? objectNames.at(item.object) : QString();
}

}  // namespace platform::report
