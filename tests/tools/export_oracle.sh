#!/usr/bin/env bash
# Checks brevora-export html, text and rss byte for byte against the
# independent Python model in tests/oracle, on a few hundred generated
# templates, and checks which pictures the html export copies beside the page.
#
#   export_oracle.sh BIN_DIR TEST_DATA_DIR [COUNT] [SEED]
#
# BIN_DIR holds brevora-export and its program data (Images/ with JPEGs).
# Exits non-zero on any mismatch; prints the template name and the first
# differing lines of each.
set -u

bin_dir=${1:?usage: export_oracle.sh BIN_DIR TEST_DATA_DIR [COUNT] [SEED]}
count=${3:-300}
seed=${4:-20260}
here=$(cd "$(dirname "$0")" && pwd)
oracle_dir=$here/../oracle
export_bin=$bin_dir/brevora-export
python=${PYTHON:-python3}

if [[ ! -x $export_bin ]]; then
  echo "missing $export_bin" >&2
  exit 1
fi

# The export syncs every file it writes; on a memory file system that costs
# nothing, so the scratch folder goes there when there is one.
scratch_base=${TMPDIR:-/tmp}
[[ -d /dev/shm && -w /dev/shm ]] && scratch_base=/dev/shm
scratch=$(mktemp -d "$scratch_base/brevora-oracle.XXXXXX")
if [[ -z ${KEEP_SCRATCH:-} ]]; then
  trap 'rm -rf "$scratch"' EXIT
else
  echo "scratch folder kept: $scratch"
fi
program_dir=$scratch/program
templates=$scratch/templates
expected=$scratch/expected
actual=$scratch/actual
mkdir -p "$program_dir" "$templates" "$expected" "$actual"

date_text="05.03.2012"
now="2012-03-05 09:07:03"

"$python" "$oracle_dir/gen_templates.py" --seed "$seed" --count "$count" \
  --jpegs "$bin_dir/Images" "$program_dir" "$templates" || exit 1
"$python" "$oracle_dir/brevora_oracle.py" expect --program-dir "$program_dir" \
  --date "$date_text" --now "$now" --manifest "$templates/manifest.txt" \
  "$templates" "$expected" || exit 1

# Runs the three exports of one template; records each exit status in
# OUT/<format>.rc.  Comparing is done afterwards, in one pass.
run_template() {  # name, external address or "-"
  local name=$1 ext=$2 out=$actual/$1 pair format file
  local -a opts=(--date "$date_text" --now "$now" --program-dir "$program_dir")
  [[ $ext != - ]] && opts+=(--external "$ext")
  mkdir -p "$out/page" "$out/tmp"
  export TMPDIR=$out/tmp  # each run its own work folder
  for pair in html:page/page.html text:text.txt rss:feed.xml; do
    format=${pair%%:*} file=${pair#*:}
    "$export_bin" "${opts[@]}" "$format" "$templates/$name.brv" "$out/$file" \
      2> "$out/$format.stderr"
    echo $? > "$out/$format.rc"
  done
}

export -f run_template
export export_bin templates actual program_dir date_text now

tr '\t' '\n' < "$templates/manifest.txt" |
  xargs -d '\n' -n 2 -P "${ORACLE_JOBS:-4}" bash -c 'run_template "$1" "$2"' _

"$python" "$oracle_dir/brevora_oracle.py" compare --manifest "$templates/manifest.txt" \
  "$templates" "$expected" "$actual"
