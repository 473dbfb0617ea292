/*
 * Turns the values of a grid's data source into display text and feeds that text to the grid
 * through an item delegate. One text function serves both painting and the opening of an editor,
 * so the operator edits what the cell shows. The format is looked up by field name, while the
 * value is read by row and column straight from the source. Edited text goes to the caller's
 * commit function and not to the model.
 */
#include "payments/document_grid_cells.h"

#include "platform/base/greek_format.h"
#include "platform/base/money.h"
#include "platform/db/data_source.h"

#include <QLineEdit>
#include <QStyledItemDelegate>

namespace varto {

using platform::Variant;
using platform::db::DataSource;

QString AmountFormatText(platform::Money amount)
{
    // "#,#.00" writes no zero before the decimal mark.
    QString text = amount.toGreekText();
    // Here "0,50" becomes ",50", and "-0,50" loses its second character to become "-,50", keeping
    // the sign. "10,00" matches neither prefix and stays whole.
    if (text.startsWith(QLatin1String("0,")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0,")))
        text.remove(1, 1);
    return text;
}

QString DocumentCellText(const DataSource *source, int row, int column, const QHash<QString, CellFormat> &formats)
{
    const Variant v = source->value(row, column);
    // The name is upper-cased for the lookup, so a key of formats must be upper case to be found;
    // a field without an entry falls back to Plain.
    const CellFormat f = formats.value(source->fields().at(column).name.toUpper(), CellFormat::Plain);
    // This test comes before the blank test because a null or empty value must read "Όχι " here,
    // while in the other formats it leaves the cell blank.
    if (f == CellFormat::NaiOxi)
        return !v.isNull() && !v.isEmpty() && v.toBool() ? QStringLiteral("Ναι") : QStringLiteral("Όχι ");
    if (v.isNull() || v.isEmpty())
        return QString();
    switch (f) {
    case CellFormat::Amount: return AmountFormatText(platform::Money::fromDouble(v.toDouble()));
    case CellFormat::Date: return platform::formatDate(v.toDateTime().date());
    case CellFormat::Time: return v.toDateTime().time().toString(QStringLiteral("HH:mm"));
    case CellFormat::YesNo: return v.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    // A Plain field that holds a date still gets the date format rather than the variant's own
    // text.
    default: return v.isDate() ? platform::formatDate(v.toDateTime().date()) : v.toString();
    }
}

namespace {

class DocumentCells : public QStyledItemDelegate {
public:
    DocumentCells(DataSource *source, QHash<QString, CellFormat> formats, QObject *parent, CellCommit commit,
                  CellEditable editable)
        : QStyledItemDelegate(parent), source_(source), formats_(std::move(formats)), commit_(std::move(commit)),
          editable_(std::move(editable))
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills the option from the model, so the text and alignment must be set
        // after it or they would be overwritten.
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = DocumentCellText(source_, index.row(), index.column(), formats_);
        if (formats_.value(source_->fields().at(index.column()).name.toUpper()) == CellFormat::Amount)
            option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        // The two callbacks are tested before editable_ is called, since calling an empty
        // std::function throws. Returning nullptr keeps the cell closed.
        if (!commit_ || !editable_ || !editable_(source_->fields().at(index.column()).name))
            return nullptr;
        auto *e = new QLineEdit(parent);
        const int size = source_->fields().at(index.column()).size;
        // A size of 0 or less sets no limit of its own and leaves the line box's default.
        if (size > 0)
            e->setMaxLength(size);
        return e;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // The cast holds because createEditor makes nothing but QLineEdit; another editor type
        // would need changes here and in setModelData.
        static_cast<QLineEdit *>(editor)->setText(DocumentCellText(source_, index.row(), index.column(), formats_));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        if (commit_)
            commit_(index.row(), source_->fields().at(index.column()).name, static_cast<QLineEdit *>(editor)->text());
    }

private:
    DataSource *source_;
    QHash<QString, CellFormat> formats_;
    CellCommit commit_;
    CellEditable editable_;
};

}  // namespace

QAbstractItemDelegate *DocumentGridCellsCreate(DataSource *source, QHash<QString, CellFormat> formats, QObject *parent,
                                               CellCommit commit, CellEditable editable)
{
    // The parent owns the delegate; a view does not take ownership of the one it is given.
    return new DocumentCells(source, std::move(formats), parent, std::move(commit), std::move(editable));
}

}  // namespace varto
