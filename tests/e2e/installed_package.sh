#!/bin/bash
# The Debian packages as `make deb` makes them, unpacked under a scratch root
# and used from there as the desktop would: the programs, the help file, the
# desktop entry and AppStream data, the file types and their default
# program, the manual pages, the completion, and what lintian says.
#
# Usage: installed_package.sh BUILD_DIR VERSION SOURCE_DIR WORK_DIR

set -u
build=$1
version=$2
source=$3
work=$4

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$work/debs" "$work/root" "$work/home" "$work/samples"

# The packages, as `make deb` makes them.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/debs" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$work/debs/frangeur_${version}_amd64.deb
mpideb=$work/debs/frangeur-mpi_${version}_amd64.deb
[ -f "$deb" ] || { ls "$work/debs"; echo "FAIL: no $deb"; exit 1; }
debs=("$deb")
[ -f "$mpideb" ] && debs+=("$mpideb")

# The desktop package does not bring Open MPI; the MPI one does.
depends=$(dpkg-deb -f "$deb" Depends)
[[ $depends == *libqt6widgets6* ]] || fail "frangeur does not depend on Qt: $depends"
[[ $depends == *mpi* ]] && fail "frangeur depends on MPI: $depends"
dpkg-deb -c "$deb" | grep -q frangeur-calc-mpi && fail "frangeur holds frangeur-calc-mpi"
if [ -f "$mpideb" ]; then
    mpidepends=$(dpkg-deb -f "$mpideb" Depends)
    [[ $mpidepends == *libopenmpi* && $mpidepends == *openmpi-bin* ]] ||
        fail "frangeur-mpi does not depend on Open MPI: $mpidepends"
    [[ $mpidepends == *qt6* ]] && fail "frangeur-mpi depends on Qt: $mpidepends"
fi

for d in "${debs[@]}"; do
    dpkg -x "$d" "$work/root" || fail "dpkg -x $d"
done
usr=$work/root/usr
share=$usr/share

# Each program tells the version CMake gives.
programs=(frangeur frangeur-calc)
[ -f "$mpideb" ] && programs+=(frangeur-calc-mpi)
for program in "${programs[@]}"; do
    said=$(env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/$program" --version 2>&1)
    [ "$said" = "$program $version" ] || fail "$program --version said « $said »"
done

# The help file where the program looks for it, from its own folder (the
# relative path CMake wrote into it).
data=$(strings "$usr/bin/frangeur" | grep -m1 -x '\(\.\./\)*share/frangeur')
[ -n "$data" ] && cmp -s "$usr/bin/$data/Aide.txt" "$source/doc/Aide.txt" ||
    fail "Aide.txt is not where frangeur looks for it (« $data » from its folder)"

desktop=$share/applications/fr.frangeur.Frangeur.desktop
desktop-file-validate "$desktop" | grep -v ': hint: ' && fail "desktop-file-validate"
[ -f "$share/icons/hicolor/scalable/apps/fr.frangeur.Frangeur.svg" ] || fail "no icon"
appstreamcli validate --no-net "$share/metainfo/fr.frangeur.Frangeur.metainfo.xml" \
    >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log"; fail "appstreamcli validate"; }
grep -q "version=\"$version\"" "$share/metainfo/fr.frangeur.Frangeur.metainfo.xml" ||
    fail "the AppStream release is not $version"

# The file types and their program, from the scratch root only (and the
# system's base types): a session that knows nothing else.
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config
export XDG_DATA_DIRS=$share:/usr/share XDG_CONFIG_DIRS=$work/home/etc
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
update-mime-database "$share/mime" || fail "update-mime-database"
update-desktop-database "$share/applications" || fail "update-desktop-database"
samples=$work/samples
cp "$source/tests/fuzz/seeds/fuzz_readers/seed-project-three-points.hol" "$samples/trois.hol"
cp "$source/tests/fuzz/seeds/fuzz_readers/seed-project-three-points.hol" "$samples/projet-sans-extension"
cp "$source/tests/fuzz/seeds/fuzz_readers/seed-point-list.loh" "$samples/points.loh"
# file | type
while IFS='|' read -r file expected; do
    got=$(xdg-mime query filetype "$samples/$file" 2>&1)
    [ "$got" = "$expected" ] || fail "xdg-mime query filetype $file: « $got », not $expected"
done <<'EOF'
trois.hol|application/x-frangeur-projet
projet-sans-extension|application/x-frangeur-projet
points.loh|application/x-frangeur-points
EOF
for type in application/x-frangeur-projet application/x-frangeur-points; do
    got=$(xdg-mime query default "$type" 2>&1)
    [ "$got" = "fr.frangeur.Frangeur.desktop" ] || fail "xdg-mime query default $type: « $got »"
done

# The manual pages render without a warning, in French, with their options.
for program in "${programs[@]}"; do
    page=$share/man/man1/$program.1.gz
    [ -f "$page" ] || { fail "no $page"; continue; }
    text=$(MANWIDTH=80 man --warnings -l "$page" 2>"$work/man.err")
    [ -s "$work/man.err" ] && { cat "$work/man.err"; fail "man -l $program: warnings"; }
    for heading in NOM SYNOPSIS DESCRIPTION OPTIONS "VOIR AUSSI" --aide --version; do
        grep -q -- "$heading" <<<"$text" || fail "man -l $program: no « $heading »"
    done
done
grep -q -- "--mode MODE" <<<"$(MANWIDTH=80 man -l "$share/man/man1/frangeur-calc.1.gz")" ||
    fail "frangeur-calc(1) does not show --mode MODE"

# The completion, sourced as bash-completion loads it, in a folder with one
# file of each kind: COMP_WORDS | the candidates offered.
completions=(frangeur-calc)
[ -f "$mpideb" ] && completions+=(frangeur-calc-mpi)
mkdir -p "$work/files"
touch "$work/files/"{scene.hol,liste.loh,modele.obj,image.png,page.pdf,notes.md}
for command in "${completions[@]}"; do
    script=$share/bash-completion/completions/$command
    [ -f "$script" ] || { fail "no completion for $command"; continue; }
    while IFS='|' read -r words expected; do
        got=$(cd "$work/files" && bash -c '
            source /usr/share/bash-completion/bash_completion
            source "$1"
            read -r -a COMP_WORDS <<<"$2"
            [[ $2 == *" " ]] && COMP_WORDS+=("")
            COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
            COMP_LINE=$2
            COMP_POINT=${#COMP_LINE}
            complete_with=$(complete -p "$3" | sed "s/.*-F \([^ ]*\) .*/\1/")
            # compopt says it runs outside a completion: only the candidates matter.
            "$complete_with" "$3" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
            printf "%s\n" "${COMPREPLY[@]}" | sort | paste -sd " "
        ' _ "$script" "$command $words" "$command")
        [ "$got" = "$expected" ] || fail "$command $words<TAB>: « $got », not « $expected »"
    done <<'EOF'
--mo|--mode
--mode |lambdas rayon taille-min
--mode=ta|taille-min
--echantillonnage a|aretes
--couleurs V|Vert, Violet,
--couleurs Noir,B|Noir,Blanc Noir,Bleu
--sans-f|--sans-fusion
-o |image.png page.pdf
--enregistrer-projet |scene.hol
--cote |
|liste.loh modele.obj scene.hol
EOF
done

# What lintian finds, errors and warnings alike.
if ! lintian --fail-on error,warning --tag-display-limit 0 "${debs[@]}" >"$work/lintian.log" 2>&1; then
    cat "$work/lintian.log"
    fail "lintian"
fi

[ "$failures" = 0 ] && echo "PASS: the packages install, run and describe themselves"
exit $((failures > 0))
