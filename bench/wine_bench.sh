# Shared by the benchmarks that run under Wine. Source it with root (the source tree) and build (a
# win64 build folder) set: it starts the build's Wine session, or joins the one that runs, and sets
# loader (the Wine loader) and q350ctl (the native build's, or Q350_Q350CTL); now_ms prints the
# time in milliseconds.
export Q350_BUILD_DIR=$build Q350_WINE_TOOLS=$root/tools/wine
. "$root/tools/wine/common.sh"
q350_wine_paths "$build"
"$root/tools/wine/wine-env.sh" start "$build" >/dev/null
. "$Q350_SESSION_FILE"
export DISPLAY
loader=$(q350_wine_loader)
q350ctl=${Q350_Q350CTL:-$(dirname "$build")/native/bin/q350ctl}

now_ms() { date +%s%3N; }
