#pragma once

#include "RecordFields.h"
#include "ReportFormat.h"
#include "RunRecords.h"

#include <optional>

// What the formats of records that stand alone (RunRecords) share: each row
// of the run, the comparison's too, becomes one record between the
// startRecord and endRecord of the format beneath, whose RecordFields write
// its keys.
class RecordsFormat : public ReportFormat, protected RecordFields {
public:
    explicit RecordsFormat(const RunFacts& facts) : m_facts(facts) {}

    void compareWith(const ComparedScan& scan) override { m_compared = scan; }
    void fileRow(const FileReportRow& row) override { record(&RunRecords::fileRow, row); }
    void folderRow(const FolderReportRow& row) override { record(&RunRecords::folderRow, row); }
    void debugRow(const DebugReportRow& row) override { record(&RunRecords::debugRow, row); }
    void goneRow(const GoneReportRow& row) override { record(&RunRecords::goneRow, row); }
    void grownRow(const GrownReportRow& row) override { record(&RunRecords::grownRow, row); }

protected:
    // The run's records begin: its start time is read now. Called by begin.
    void beginRecords()
    {
        m_records.emplace(m_facts);
        if (m_compared)
            m_records->compareWith(*m_compared);
    }
    const RunRecords& records() const { return *m_records; }
    bool isCompared() const { return m_compared.has_value(); }

    virtual void startRecord() = 0;
    virtual void endRecord() = 0;

private:
    template <typename Row>
    void record(void (RunRecords::*write)(RecordFields&, const Row&) const, const Row& row)
    {
        startRecord();
        ((*m_records).*write)(*this, row);
        endRecord();
    }

    const RunFacts& m_facts;
    std::optional<RunRecords> m_records;
    std::optional<ComparedScan> m_compared;
};
