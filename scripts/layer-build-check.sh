#!/usr/bin/env bash
# Shows that the build itself keeps the layers apart: a file of each layer library, compiled
# with that library's own flags (from the build's compile_commands.json), fails on an #include
# of a layer above it or of a sibling it does not link, and still builds with one of a layer
# below. Without this, one library linking the project root again would quietly let every
# include through.
#   scripts/layer-build-check.sh [BUILD-DIR]   (default: build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
commands=$build/compile_commands.json
[[ -f $commands ]] || { echo "layer-build-check: no $commands (build first)" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# layer file (its flags are the library's) | header it may include | headers it must not see
cases=(
  "engine/base/FileUtil.cpp|engine/base/Random.h|engine/core/Node.h game/data/DataModel.h"
  "engine/core/Node.cpp|engine/base/FileUtil.h|game/data/DataModel.h platform/AdPlatform.h"
  "game/data/DataModel.cpp|engine/base/FileUtil.h|game/state/GameDataPool.h engine/core/Node.h"
  "game/rules/stages/StageDataStore.cpp|game/state/GameDataPool.h|engine/core/Node.h game/ui/UIUtil.h"
  "platform/DesktopDevice.cpp|engine/core/Node.h|game/ads/AdManager.h game/autoplay/UiProbe.h"
  "game/ui/GaugeView.cpp|game/rules/stages/StageDataStore.h|game/battle/BattleScene.h game/screens/common/MenuScreen.h game/app/GameDirector.h"
  "game/ads/AdManager.cpp|game/ui/UIUtil.h|game/screens/common/MenuScreen.h game/app/GameDirector.h"
  "game/net/RankingClient.cpp|game/data/DataModel.h|game/ui/UIUtil.h game/screens/ranking/RankingScene.h game/app/GameDirector.h"
  "game/battle/BattleScene.cpp|game/ui/UIUtil.h|game/net/RankingClient.h game/screens/common/MenuScreen.h game/app/GameDirector.h"
  "game/screens/common/MenuScreen.cpp|game/battle/BattleScene.h|game/autoplay/UiProbe.h game/net/RankingClient.h game/app/GameDirector.h"
  "game/app/GameDirector.cpp|game/screens/common/MenuScreen.h|game/autoplay/UiProbe.h"
)

compiles() { # flags-of-file header
  local command
  command=$(jq -r --arg f "$root/$1" 'map(select(.file == $f)) | .[0].command // empty' "$commands")
  [[ -n $command ]] || { echo "layer-build-check: $1 is not in $commands" >&2; exit 1; }
  printf '#include "%s"\n' "$2" >"$scratch/probe.cpp"
  (cd "$build" && eval "${command%% -o *} -fsyntax-only -x c++ $scratch/probe.cpp") >/dev/null 2>&1
}

failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r file allowed forbidden <<<"$entry"
  if ! compiles "$file" "$allowed"; then
    echo "layer-build-check: $file cannot include $allowed below it"
    failed=1
  fi
  for header in $forbidden; do
    if compiles "$file" "$header"; then
      echo "layer-build-check: $file's library sees $header, which is not below it"
      failed=1
    fi
  done
done
if ((failed)); then
  exit 1
fi
echo "layer-build-check: ${#cases[@]} layers see only what lies below them"
