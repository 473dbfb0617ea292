// The Word template merge of a student document at its largest expected size: a template of about
// 20 pages holding 200 placeholders (a quarter of them split over runs, as a word processor
// leaves them) and a table placeholder filled with 1,000 rows. Target: at most 1 s a document.
#include "platform/office/docx_merge.h"
#include "tests/platform/docx_template.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kParagraphs = 800;  // about 40 lines a page
constexpr int kPlaceholders = 200;
constexpr int kFields = 40;
constexpr int kTableRows = 1000;

QByteArray templateBody()
{
    QByteArray body;
    const QByteArray filler = "Ο σπουδαστής φοίτησε στη σχολή κατά το σχολικό έτος με επιμέλεια και συνέπεια. ";
    for (int i = 0; i < kParagraphs; ++i) {
        if (i == kParagraphs / 2 + 1) {
            body += docxtemplate::para("@MATHIMATA@");
            continue;
        }
        QByteArray p = "<w:p><w:r><w:t xml:space=\"preserve\">" + filler + "</w:t></w:r>";
        if (i % (kParagraphs / kPlaceholders) == 0) {
            const QByteArray name = "FIELD" + QByteArray::number((i / 4) % kFields);
            if (i % 16 == 0)  // split over three runs
                p += "<w:r><w:t>@" + name.left(2) + "</w:t></w:r><w:r><w:rPr><w:b/></w:rPr><w:t>" + name.mid(2) +
                     "</w:t></w:r><w:r><w:t>@ τέλος</w:t></w:r>";
            else
                p += "<w:r><w:t xml:space=\"preserve\">@" + name.toLower() + "@ και " + filler + "</w:t></w:r>";
        }
        body += p + "</w:p>";
    }
    return body;
}

void BM_MergeTwentyPages200Placeholders1000Rows(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString tpl = dir.filePath(QStringLiteral("template.docx"));
    docxtemplate::write(tpl, templateBody());
    platform::office::DocxMergeData data;
    for (int i = 0; i < kFields; ++i)
        data.fields.append({QStringLiteral("FIELD%1").arg(i), QStringLiteral("Τιμή πεδίου αριθμός %1").arg(i)});
    QString table = QStringLiteral("Μάθημα\tΗμερομηνία\tΑιτία\tΧρέωση\tΠίστωση");
    for (int r = 0; r < kTableRows; ++r)
        table += QStringLiteral("\r\nΠιάνο\t%1/09/2023\tΔίδακτρα μηνός\t%2,00\t0,00").arg(r % 28 + 1).arg(r % 90 + 10);
    data.tables.append({QStringLiteral("MATHIMATA"), platform::office::MergeTable::fromText(table)});
    const QString out = dir.filePath(QStringLiteral("out.docx"));
    for (auto _ : state) {
        const platform::office::DocxMergeResult r = platform::office::mergeDocx(tpl, out, data);
        if (!r.ok() || r.replaced != kPlaceholders + 1)
            state.SkipWithError("the merge failed");
        benchmark::DoNotOptimize(r.replaced);
    }
}
BENCHMARK(BM_MergeTwentyPages200Placeholders1000Rows)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
