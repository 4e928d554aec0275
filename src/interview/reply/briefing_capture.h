#pragma once

// The briefing assistant as the reply assistant hands it a capture in briefing mode. Main
// thread only. Until the briefing assistant is wired, DisabledBriefingCapture keeps briefing
// mode off, so every capture stays with the reply assistant.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "model/caption_line.h"

namespace orvane {

class BriefingCapture {
 public:
  virtual ~BriefingCapture() = default;

  virtual bool isEnabled() const = 0;
  virtual bool isCapturing() const = 0;
  virtual QStringList recognitionHotwords() const = 0;
  // Called only while not capturing.
  virtual void beginCapture() = 0;
  // Called only while capturing.
  virtual void endCapture() = 0;
  // Stores the capture's talk as it stands; called only while capturing.
  virtual void saveCheckpoint() {}
  // The whole current line list.
  virtual void ingest(const QList<CaptionLine>& lines, bool running) = 0;
  // The same list of which only the lines at `changed` (indexes into `lines`) differ from the
  // last call; a capture that cannot use that takes the whole list.
  virtual void ingestChanged(const QList<CaptionLine>& lines, const QList<qsizetype>& changed,
                             bool running) {
    (void)changed;
    ingest(lines, running);
  }
  virtual QString companyBackground(const QString& company, int characterLimit) const = 0;
  virtual QStringList targetTraits(const QString& company) const = 0;

  // The briefing's company name as typed, whether it names one, and the key points noted so far.
  virtual QString company() const = 0;
  bool hasCompany() const { return !company().trimmed().isEmpty(); }
  virtual int notedPointsCount() const = 0;
  // Runs whenever briefing mode, the capture, the company or the noted points change; one
  // handler, an empty one detaches it.
  virtual void setChangeHandler(std::function<void()> handler) = 0;
};

class DisabledBriefingCapture : public BriefingCapture {
 public:
  bool isEnabled() const override { return false; }
  bool isCapturing() const override { return false; }
  QStringList recognitionHotwords() const override { return {}; }
  void beginCapture() override {}
  void endCapture() override {}
  void ingest(const QList<CaptionLine>&, bool) override {}
  QString companyBackground(const QString&, int) const override { return {}; }
  QStringList targetTraits(const QString&) const override { return {}; }
  QString company() const override { return {}; }
  int notedPointsCount() const override { return 0; }
  void setChangeHandler(std::function<void()>) override {}
};

}  // namespace orvane
