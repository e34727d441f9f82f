// Damaged, empty, unknown and absent files: each reader refuses them with a
// message naming the file and what is wrong, and gives no point.

#include "models/ModelFile.h"
#include "models/ModelImport.h"
#include "tests/core/models_test_support.h"

using namespace frangeur;
using namespace frangeur::test;

namespace {

// Feeds the model readers broken, empty, unknown, absent and random files, and compares the full
// French text of the Error each one throws, so any change of wording or of the line pointed at
// fails. The fixture's write() puts the bytes into its folder under the given name and returns the
// path, and failure() imports that path and returns the message. The extension of each name picks
// the reader. A further test hard-links one 100 MB random file under six extensions, and each
// reader must refuse it with its own message.
class ModelErrors : public ModelFilesTest {
  protected:
    // The message of the import of the file, which must fail.
    static std::string failure(const fs::path& file) {
        // An import that returns is a test failure reported with its point count, and an empty
        // string is returned so the message comparison fails as well.
        try {
            const std::vector<THoloObj> points = importModelFile(file, {});
            ADD_FAILURE() << file << " gave " << points.size() << " points";
        } catch (const Error& e) {
            return e.what();
        }
        return {};
    }
};

// PLY header start declaring three vertices; cases append the properties and body they need.
const std::string kPlyStart = "ply\nformat ascii 1.0\nelement vertex 3\n";
// The three coordinate properties, all as float.
const std::string kPlyXyz = "property float x\nproperty float y\nproperty float z\n";

// Drops the last by bytes; by must be at most the size. cut(stl, 20) removes part of the cube's
// last triangle.
std::string cut(std::string bytes, size_t by) {
    bytes.resize(bytes.size() - by);
    return bytes;
}

// The binary PLY cube with an index out of range in its last face.
std::string plyWithBadIndex() {
    // Only the fourth byte from the end changes, so the header and vertices still parse and the
    // refusal has to come from the face's index check.
    std::string bytes = binaryPly(false);
    bytes[bytes.size() - 4] = 77;
    return bytes;
}

// Each case is written under its name and imported; the whole message, including the quoted file
// name and any line number, must match.
TEST_F(ModelErrors, EveryReaderNamesTheFileAndWhatIsWrong) {
    // A well-formed binary STL of the cube, which cases below shorten, cut to its header or
    // extend.
    const std::string stl = binaryStl(cubeTriangles());
    // name is the file written, bytes its content, message the exact text the import must throw.
    struct {
        std::string name;
        std::string bytes;
        std::string message;
    } cases[] = {
        // STL
        {"cube.stl", cut(stl, 20), "Le fichier « cube.stl » est tronqué"},
        {"entete.stl", stl.substr(0, 50), "Le fichier « entete.stl » est tronqué"},
        {"solide.stl", cut(binaryStl(cubeTriangles(), "solid cube"), 20),
         "Le fichier « solide.stl » est tronqué"},
        {"long.stl", stl + "xx",
         "Le fichier « long.stl » est endommagé : sa taille ne correspond pas à ses 12 triangles"},
        {"texte.stl", "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n",
         "Le fichier « texte.stl » est tronqué"},
        {"deux.stl",
         "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nendloop\n"
         "endfacet\nendsolid t\n",
         "Le fichier « deux.stl », ligne 7 : facette de moins de trois sommets"},
        {"mot.stl", "solid t\nfacet normal 0 0 1\nouter loop\nvertx 0 0 0\n",
         "Le fichier « mot.stl », ligne 4 : « vertx » inattendu"},
        // PLY
        {"type.ply",
         kPlyStart + "property float x\nproperty flot y\nproperty float z\nend_header\n",
         "Le fichier « type.ply » a un en-tête PLY incorrect : type « flot » inconnu (ligne 5)"},
        {"sans-fin.ply", kPlyStart + kPlyXyz,
         "Le fichier « sans-fin.ply » a un en-tête PLY incorrect : « end_header » manque"},
        // Lines the header does not know are comments: the end is still looked for.
        {"sans-fin-2.ply", kPlyStart + kPlyXyz + "0 0 0\n1 0 0\n2 5 0\n",
         "Le fichier « sans-fin-2.ply » a un en-tête PLY incorrect : « end_header » manque"},
        {"faces-avant.ply",
         "ply\nformat ascii 1.0\nelement face 1\nproperty list uchar int vertex_indices\n"
         "element vertex 3\n" +
             kPlyXyz + "end_header\n3 0 1 2\n0 0 0\n1 0 0\n0 1 0\n",
         "Le fichier « faces-avant.ply » a un en-tête PLY incorrect : les faces viennent avant "
         "les sommets"},
        {"indice-texte.ply",
         kPlyStart + kPlyXyz +
             "element face 1\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 0 "
             "0\n0 1 0\n3 0 1 3\n",
         "Le fichier « indice-texte.ply », ligne 13 : la face désigne un sommet absent"},
        {"magie.ply", "plx\nformat ascii 1.0\n",
         "Le fichier « magie.ply » n'est pas un fichier PLY"},
        {"sans-z.ply",
         kPlyStart + "property float x\nproperty float y\nend_header\n0 0\n1 0\n2 5\n",
         "Le fichier « sans-z.ply » a un en-tête PLY incorrect : les coordonnées x, y, z des "
         "sommets ne sont pas déclarées"},
        {"court.ply", kPlyStart + kPlyXyz + "end_header\n0 0 0\n1 0 0\n",
         "Le fichier « court.ply » est tronqué"},
        {"serre.ply", kPlyStart + kPlyXyz + "end_header\n0 0 0 1 0 0\n2 5 0\n",
         "Le fichier « serre.ply », ligne 8 : trop de valeurs"},
        {"enorme.ply",
         "ply\nformat binary_little_endian 1.0\nelement vertex 5000000000\n" + kPlyXyz +
             "end_header\n" + std::string(36, '\0'),
         "Le fichier « enorme.ply » a un en-tête PLY incorrect : élément mal écrit (ligne 3)"},
        {"milliard.ply",
         "ply\nformat binary_little_endian 1.0\nelement vertex 1000000000\n" + kPlyXyz +
             "end_header\n" + std::string(36, '\0'),
         "Le fichier « milliard.ply » est tronqué"},
        {"coupe.ply", cut(binaryPly(false), 10), "Le fichier « coupe.ply » est tronqué"},
        {"indice.ply", plyWithBadIndex(),
         "Le fichier « indice.ply » contient une face qui désigne un sommet absent"},
        // OFF
        {"coupe.off", "OFF\n4 1 0\n0 0 0\n1 0 0\n", "Le fichier « coupe.off » est tronqué"},
        {"indice.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 7\n",
         "Le fichier « indice.off », ligne 6 : la face désigne un sommet absent"},
        {"points.off", "OFF\n3 0 0\n0 0 0\n1 0 0\n0 1 0\n",
         "Le fichier « points.off » ne contient aucune face"},
        {"entete.off", "NOF\n3 1 0\n",
         "Le fichier « entete.off » n'est pas un fichier OFF (« OFF » manque)"},
        // OBJ
        // The reader's own words, in French, with the line.
        {"nan.obj", "v 0 0 0\nv nan 0 0\nv 0 1 0\nf 1 2 3\n",
         "Le fichier « nan.obj », ligne 2 : « nan » n'est pas un nombre"},
        {"indice.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n",
         "Le fichier « indice.obj », ligne 4 : la face désigne un sommet absent"},
        {"avant.obj", "v 0 0 0\nf 1 2 3\nv 1 0 0\nv 0 1 0\n",
         "Le fichier « avant.obj », ligne 2 : la face désigne un sommet absent"},
        {"relatif.obj", "v 0 0 0\nv 1 0 0\nl -1 -3\n",
         "Le fichier « relatif.obj », ligne 3 : la ligne désigne un sommet absent"},
        {"zero.obj", "v 0 0 0\nv 1 0 0\np 0\n",
         "Le fichier « zero.obj », ligne 3 : « 0 » n'est pas un numéro de sommet"},
        {"court.obj", "v 0 0\n",
         "Le fichier « court.obj », ligne 1 : sommet attendu (trois nombres)"},
        {"rien.obj", "# rien\nvn 0 0 1\n", "Le fichier « rien.obj » ne contient aucun point"},
        {"binaire.obj", std::string("v 0 0 0\n\x01\x02\n", 12),
         "Le fichier « binaire.obj » n'est pas un fichier OBJ (pas du texte)"},
        // Text point clouds
        {"deux.csv", "x,y,z\n1,2,3\n4,5\n",
         "Le fichier « deux.csv », ligne 3 : 2 nombres au lieu de 3"},
        {"virgule.csv", "x;y;z\n1,5;2,5;3,5\n",
         "Le fichier « virgule.csv », ligne 2 : « 1,5 » n'est pas un nombre (les nombres "
         "s'écrivent "
         "avec un point décimal)"},
        {"mot.xyz", "1 2 3\n4 cinq 6\n",
         "Le fichier « mot.xyz », ligne 2 : « cinq » n'est pas un nombre"},
        {"infini.xyz", "1 2 3\n1 2 inf\n",
         "Le fichier « infini.xyz », ligne 2 : « inf » n'est pas un nombre"},
        {"champ.csv", "1,2,3\n1,,3\n", "Le fichier « champ.csv », ligne 2 : champ vide"},
        {"colonnes.xyz", "1 2 3 4\n1 2 3\n",
         "Le fichier « colonnes.xyz », ligne 2 : 3 nombres au lieu de 4"},
        {"un.txt", "# un seul nombre\n7\n",
         "Le fichier « un.txt », ligne 2 : 1 nombre au lieu de 3"},
        {"entete.txt", "x y z\n# rien\n", "Le fichier « entete.txt » ne contient aucun point"},
        {"long.xyz", "1 2 3\n" + std::string(70000, '1') + " 2 3\n",
         "Le fichier « long.xyz », ligne 2 : ligne trop longue"},
        // Every reader on an empty file
        {"vide.obj", "", "Le fichier « vide.obj » est vide"},
        {"vide.stl", "", "Le fichier « vide.stl » est vide"},
        {"vide.ply", "", "Le fichier « vide.ply » est vide"},
        {"vide.off", "", "Le fichier « vide.off » est vide"},
        {"vide.xyz", "", "Le fichier « vide.xyz » est vide"},
        {"vide.csv", "", "Le fichier « vide.csv » est vide"},
        // Neither a known extension nor a file
        {"modele.3ds", "3ds",
         "Format de modèle non reconnu : « modele.3ds » (formats reconnus : .obj, .stl, .ply, "
         ".off, "
         ".xyz, .csv, .txt)"},
    };
    // write() returns the path, so each file is imported right after being written.
    for (const auto& c : cases)
        EXPECT_EQ(failure(write(c.name, c.bytes)), c.message);
    // A path that was never written gets the not-found message, before any reader is chosen.
    EXPECT_EQ(failure(dir_ / "absent.obj"), "Le fichier « absent.obj » n'existe pas");
}

// 100 MB of random bytes under each reader's extension: each refuses the file
// at once, with its own message.
TEST_F(ModelErrors, HundredMegabytesOfGarbage) {
    // 100 000 000 is a multiple of 8, so the loop fills every byte and no zero tail is left; the
    // fixed seed gives the same bytes on each run.
    std::string garbage(100'000'000, '\0');
    std::mt19937_64 random(15);
    for (size_t i = 0; i + 8 <= garbage.size(); i += 8) {
        const uint64_t word = random();
        std::memcpy(garbage.data() + i, &word, 8);
    }
    // Written once; the string is then freed so only the file holds the 100 MB.
    const fs::path first = write("dechets.stl", garbage);
    garbage.clear();
    garbage.shrink_to_fit();
    const struct {
        const char* extension;
        const char* message;
    } cases[] = {
        {".stl", "est tronqué"},
        {".ply", "n'est pas un fichier PLY"},
        {".obj", "n'est pas un fichier OBJ (pas du texte)"},
        {".off", "n'est pas un fichier OFF (pas du texte)"},
        {".xyz", ", ligne 1 : ce n'est pas du texte"},
        {".csv", ", ligne 1 : ce n'est pas du texte"},
    };
    for (const auto& c : cases) {
        fs::path file = first;
        file.replace_extension(c.extension);
        // The other names are hard links to the same file, so nothing more is written; the .stl
        // name is the file itself and needs no link.
        if (file != first) fs::create_hard_link(first, file);
        // A message starting with a comma follows the quoted name directly, the others after a
        // space, as in « dechets.xyz », ligne 1 : ce n'est pas du texte.
        EXPECT_EQ(failure(file), "Le fichier « " + file.filename().string() + " »" +
                                     (c.message[0] == ',' ? "" : " ") + c.message);
    }
}

} // namespace
