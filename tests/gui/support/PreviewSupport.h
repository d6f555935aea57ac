// Helpers of the tests that look into the preview's browser engine: questions to the shown
// page, and waiting for the page the preview loads.
#pragma once

#include <QSignalSpy>
#include <QTest>
#include <QVariant>
#include <functional>

#include "preview/HtmlView.h"
#include "preview/PreviewPage.h"

namespace brevora::testing {

inline constexpr int kPreviewLoadTimeout = 60000;

// The value of expression on the page the view shows (an invalid value after ten seconds).
inline QVariant Inspect(HtmlView* view, const QString& expression) {
  QVariant result;
  bool answered = false;
  view->inspect(expression, [&](const QVariant& value) {
    result = value;
    answered = true;
  });
  (void)QTest::qWaitFor([&] { return answered; }, 10000);
  return result;
}

// Runs action and waits until the preview page has loaded what it started.
inline bool PreviewAfter(PreviewPage* page, const std::function<void()>& action) {
  QSignalSpy loaded(page, &PreviewPage::previewLoaded);
  action();
  return loaded.wait(kPreviewLoadTimeout) && loaded.last().first().toBool();
}

}  // namespace brevora::testing
