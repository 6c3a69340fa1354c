/*
 * Runs the geocoding loop on the GUI thread for two kinds of caller: a wizard's process page and a
 * standalone progress window. Each fills a TGeocodingLoopSteps with callbacks. These send every
 * place through the match window's AddPlace and every held-back place through its Settled. The
 * callbacks and the match window's run then go to RunGeocodingLoop. TEventPump limits how often
 * waiting events are processed, and user input is never included.
 */
#include "atlas/qt/geocode/geocoding_run.h"

#include "atlas/qt/geocode/geocode_match.h"
#include "atlas/qt/util/qt_text.h"
#include "atlas/qt/windows/progress_window.h"
#include "atlas/qt/wizard/wizard_page.h"

#include <QCoreApplication>

namespace orvane::atlas {

void TEventPump::Pump(bool force)
{
    // Unless forced, a call within intervalMs_ of the last pump does nothing. With 50 ms, calls
    // 10, 30 and 49 ms after a pump are skipped; a call at 55 ms pumps and restarts the timer.
    if (!force && timer_.elapsed() < intervalMs_)
        return;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    timer_.restart();
}

TGeocodeCounts RunWizardGeocoding(std::span<const TGeocodeTarget> targets, TvkWizardProcessPage& page,
                                  TfrmGeocodeMatch& match, TEventPump& pump)
{
    page.SetPosition(0);
    // With no targets the maximum is left untouched. Otherwise N targets give a range of 0..N-1,
    // which matches the positions Advance hands out (0 first).
    if (!targets.empty())
        page.SetMaxValue(static_cast<int>(targets.size()) - 1);
    int position = 0;
    TGeocodingLoopSteps steps;
    steps.Advance = [&](const TGeocodeTarget&) { page.SetPosition(position++); };
    steps.Geocoding = [&](const std::string& text) { page.SetStatus(QStringLiteral("Geocoding ") + ToQString(text)); };
    steps.AddPlace = [&](const TGeocodeTarget& target) { return match.AddPlace(target); };
    steps.AfterPlace = [&] { pump.Pump(); };
    steps.Settled = [&](const THeldPlace& place, TGeocodeOutcome outcome) { match.Settled(place, outcome); };
    const TGeocodeCounts counts = RunGeocodingLoop(targets, steps, match.GeocodingRun());
    // Forced, so the page repaints its last position even when the loop's final pump fell inside
    // the interval and was skipped.
    pump.Pump(true);
    return counts;
}

TGeocodeCounts RunProgressGeocoding(std::span<const TGeocodeTarget> targets, TfrmGeocodeMatch& match,
                                    std::string_view title,
                                    const std::function<std::string(const TGeocodeTarget&)>& describe,
                                    QWidget* parent)
{
    TfrmProgress progress(parent);
    progress.SetTitle(title);
    progress.SetMax(static_cast<int>(targets.size()));
    progress.show();
    TGeocodingLoopSteps steps;
    steps.Advance = [&progress, &describe](const TGeocodeTarget& target) {
        progress.SetStatus("Geocoding " + describe(target));
        progress.StepIt();
    };
    steps.AddPlace = [&match](const TGeocodeTarget& target) { return match.AddPlace(target); };
    steps.AfterPlace = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    steps.Settled = [&match](const THeldPlace& place, TGeocodeOutcome outcome) { match.Settled(place, outcome); };
    return RunGeocodingLoop(targets, steps, match.GeocodingRun());
}

}  // namespace orvane::atlas
