#pragma once

// The geocoding loop as the wizards run it on the GUI thread: each place through the Match
// Places window's AddPlace, the progress and "Geocoding " + the text of each place geocoded on
// the wizard's process page. Between places waiting events go through (so the page stays
// painted) but no user input, so nobody closes the wizard underneath; to keep the loop fast the
// events go through at most once per 50 ms.

#include "atlas/core/geocode/geocoding.h"

#include <QElapsedTimer>

#include <functional>
#include <span>
#include <string>
#include <string_view>

class QWidget;

namespace orvane::atlas {

class TfrmGeocodeMatch;
class TvkWizardProcessPage;

// Lets waiting events through, but no user input, at most once per interval.
class TEventPump {
public:
    explicit TEventPump(int intervalMs = 50) : intervalMs_(intervalMs) { timer_.start(); }
    void Pump(bool force = false);

private:
    QElapsedTimer timer_;
    int intervalMs_;
};

// The loop over `targets`: the page's bar runs from 0 to the number of targets - 1. The caller
// shows the match window afterwards when it lists places.
TGeocodeCounts RunWizardGeocoding(std::span<const TGeocodeTarget> targets, TvkWizardProcessPage& page,
                                  TfrmGeocodeMatch& match, TEventPump& pump);

// The loop as the lists run it: under a progress window titled `title` (owned by `parent`), one
// step and "Geocoding " + `describe` of the target for every target; waiting events, but no user
// input, go through after each geocoded one. The window is gone when this returns, however it
// ends. The caller shows the match window afterwards when it lists places.
TGeocodeCounts RunProgressGeocoding(std::span<const TGeocodeTarget> targets, TfrmGeocodeMatch& match,
                                    std::string_view title,
                                    const std::function<std::string(const TGeocodeTarget&)>& describe,
                                    QWidget* parent);

}  // namespace orvane::atlas
