#!/bin/bash
# Builds every model database from this folder into a temporary folder (plain, unencrypted files)
# and checks that each schema and row file runs and that every stored SQL text prepares on the
# database it is meant for. Uses the sqlcipher command-line shell, whose SQLite is the one the
# programs link. Usage: models/check.sh [folder to keep the databases in]
set -u
shopt -u patsub_replacement 2>/dev/null || true

models=$(cd "$(dirname "$0")" && pwd)
out=${1:-$(mktemp -d)}
mkdir -p "$out"
shell=${SQLCIPHER:-sqlcipher}
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# build DATABASE: schema file DATABASE.sql, then every file of rows/DATABASE/ in name order.
build() {
    local name=$1 db="$out/$1.db" f
    rm -f "$db"
    "$shell" -bail "$db" < "$models/$name.sql" || fail "schema $name.sql"
    if [ -d "$models/rows/$name" ]; then
        for f in "$models/rows/$name"/*.sql; do
            "$shell" -bail "$db" < "$f" || fail "rows ${f#$models/}"
        done
    fi
}

for name in COMMON P001 UserActions YPPOBOOK Ttable TEMPLATE; do
    build "$name"
done

# Stored SQL texts: "-- text N runs on DATABASE" before each one, optional sample parameters.
declare -A target samples
while IFS= read -r line; do
    if [[ $line =~ ^--\ text\ ([0-9]+)\ runs\ on\ ([A-Za-z0-9_]+)$ ]]; then
        target[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}
    elif [[ $line =~ ^--\ text\ ([0-9]+)\ sample\ parameters:\ (.*)$ ]]; then
        samples[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}
    fi
done < "$models/rows/COMMON/PHRASES.sql"

ids=$("$shell" "$out/COMMON.db" "SELECT ID FROM PHRASES ORDER BY ID;")
count=0
for id in $ids; do
    count=$((count + 1))
    db=${target[$id]:-}
    if [ -z "$db" ]; then
        fail "stored SQL $id names no database"
        continue
    fi
    text=$("$shell" "$out/COMMON.db" "SELECT PHRASE FROM PHRASES WHERE ID = $id;")
    text=${text//\/&\//\/&0\/}
    IFS='|' read -r -a values <<< "${samples[$id]:-}"
    for i in $(seq 0 11); do
        text=${text//\/&$i\//${values[$i]:-?}}  # a value is a bound parameter
    done
    # The programs register their own SQL functions on every connection; the shell has stand-ins
    # of the same number of arguments.
    text=${text//DebtBalance(/coalesce(}
    text=${text//TextGreekUpper(/upper(}
    if [[ $text == */\&* ]]; then
        fail "stored SQL $id keeps a placeholder: $text"
        continue
    fi
    "$shell" -bail "$out/$db.db" "EXPLAIN $text;" > /dev/null || fail "stored SQL $id on $db: $text"
done

echo "databases in $out; $count stored SQL texts checked; $failures failure(s)"
[ "$failures" -eq 0 ]
