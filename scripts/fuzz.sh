#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer + UndefinedBehaviorSanitizer) in a
# build folder of their own and runs them for a while each.
#
#   scripts/fuzz.sh [SECONDS] [FUZZER...]
#
# SECONDS (default 60) is the run time of each fuzzer; FUZZER names such as html2text_fuzz
# pick the fuzzers to run (default: all). BREVORA_FUZZ_BUILD names the build folder
# (default: build-fuzz beside this script's project), BREVORA_FUZZ_JOBS the build jobs
# (default 2). Each fuzzer starts from a scratch copy of its corpus in tests/fuzz/corpus, so the
# committed corpus never changes; the scratch folder and any crash files are kept under
# the build folder and their paths printed. Exits non-zero when a fuzzer finds a crash.
set -euo pipefail

project_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${BREVORA_FUZZ_BUILD:-$project_dir/build-fuzz}
jobs=${BREVORA_FUZZ_JOBS:-2}

seconds=60
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi

fuzz_sources=("$project_dir"/tests/fuzz/*_fuzz.cpp)
all_fuzzers=()
for source in "${fuzz_sources[@]}"; do
  all_fuzzers+=("$(basename "$source" .cpp)")
done

fuzzers=("$@")
[ ${#fuzzers[@]} -eq 0 ] && fuzzers=("${all_fuzzers[@]}")
for name in "${fuzzers[@]}"; do
  if [[ ! " ${all_fuzzers[*]} " == *" $name "* ]]; then
    echo "fuzz.sh: unknown fuzzer '$name' (known: ${all_fuzzers[*]})" >&2
    exit 2
  fi
done

# Longest input each fuzzer is given: a few kilobytes cover every rule of the formats.
max_len_of() {
  case $1 in
    template_reader_fuzz | export_fuzz) echo 8192 ;;
    msg_to_eml_fuzz) echo 32768 ;;
    *) echo 4096 ;;
  esac
}

CC=clang CXX=clang++ cmake -S "$project_dir" -B "$build_dir" -G Ninja \
  -DBREVORA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$build_dir" -j "$jobs" "${fuzzers[@]}"

status=0
for name in "${fuzzers[@]}"; do
  corpus_name=${name%_fuzz}
  work_dir=$build_dir/fuzz-work/$name
  rm -rf "$work_dir"
  mkdir -p "$work_dir/corpus" "$work_dir/artifacts"
  if [ -d "$project_dir/tests/fuzz/corpus/$corpus_name" ]; then
    cp -R "$project_dir/tests/fuzz/corpus/$corpus_name/." "$work_dir/corpus/"
  fi
  # Real mail seeds the mail readers; it lies beside the project, never in it.
  shared=$project_dir/../shared/testdata
  case $corpus_name in
    msg_reader | msg_to_eml) cp "$shared"/msg/*.msg "$work_dir/corpus/" 2>/dev/null || true ;;
    eml_import) cp "$shared"/eml/*.eml "$work_dir/corpus/" 2>/dev/null || true ;;
  esac

  echo "== $name: ${seconds}s, corpus copy in $work_dir/corpus"
  if "$build_dir/bin/$name" "$work_dir/corpus" \
      -max_total_time="$seconds" -max_len="$(max_len_of "$name")" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$work_dir/artifacts/" -print_final_stats=1 >"$work_dir/log.txt" 2>&1; then
    echo "   no crash; $(ls "$work_dir/corpus" | wc -l) corpus inputs; log $work_dir/log.txt"
  else
    status=1
    echo "   FAILED: see $work_dir/log.txt" >&2
    ls "$work_dir/artifacts" >&2 || true
    grep -m 5 -E 'ERROR|SUMMARY|runtime error|deadly signal' "$work_dir/log.txt" >&2 || true
  fi
done
exit $status
