/*
 * Builds the ordered entries the thanks page lays out: a featured name with its dedication, four
 * headed groups of names, then a closing line with a second line under it. A lambda builds the
 * list on the first call and keeps it in a function-local static, so every later call returns the
 * same vector by reference.
 */
#include "ui/editor/ThanksPage.h"

namespace veyra::thanks
{
const std::vector<Entry>& thanksList()
{
    // The static is initialised only on the first call, and the standard makes that happen once
    // even across threads; the returned reference stays valid for the rest of the program.
    static const std::vector<Entry> list = []
    {
        std::vector<Entry> entries;
        // heading and names append in call order, so the order of the calls below is the display
        // order; layOut ends a row of names at each entry that is not a name.
        auto heading = [&] (const char* text) { entries.push_back ({ Entry::heading, text, {} }); };
        auto names = [&] (std::initializer_list<const char*> group)
        {
            for (const auto* n : group)
                entries.push_back ({ Entry::name, n, {} });
        };

        // Only the featured and closing entries use the second field; headings and names leave it
        // empty. In layOut, a dedication of 91 characters or more gets a box two lines tall.
        entries.push_back ({ Entry::featured, "Ilse Marwood",
                             "For Ilse, who sat beside the first prototype each evening and always asked for one more "
                             "sound before bedtime." });

        heading ("FAMILY");
        names ({ "Marta Lindqvist", "Tobias Keller", "Ana Rosendahl", "Pieter Vos", "Helena Szabo", "Jonas Ekberg",
                 "Lucia Ferrand", "Matthias Holm", "Greta Vanek", "Oskar Brandt", "Irene Castell", "Felix Aarnio",
                 "Nora Petrakis", "Samuel Okafor", "Elin Dahlgren", "Viktor Halas", "Clara Mensing", "Daniel Strand",
                 "Ruth Kowalczyk", "Henrik Solberg", "Ines Marchetti", "Leon Tamm", "Sofia Brenner", "Karl Ostrowski",
                 "Miriam Lehto", "Paul Aldana", "Johanna Wirth", "Emil Saarinen", "Teresa Novak", "Anton Reuter",
                 "Lena Haugland", "Martin Cerny" });

        heading ("FRIENDS");
        names ({ "Agnes Thorvald", "Bruno Calloway", "Chiara Benassi", "Dario Sestak", "Edith Marlow", "Fabian Roos",
                 "Gwen Hartley", "Hugo Lindell", "Ida Brekke", "Jakob Sorensen", "Katrin Moll", "Lars Vikander",
                 "Maja Eklund", "Nils Hagen", "Olga Pavlik", "Rafael Quintero", "Selma Arvidsson", "Theo Marsh",
                 "Ulla Ritter", "Vera Kovac" });

        heading ("COMMUNITY");
        names ({ "Wendel Ashby", "Yara Lindholm", "Zeno Falk" });

        heading ("INSPIRATION");
        names ({ "Alma Westergaard", "Bernd Kessler", "Carla Duval", "Dorian Pike", "Esther Vaillant", "Frida Nyman",
                 "Gustav Albers", "Hanne Riis", "Isak Lund", "Judith Crane", "Kasper Moe", "Linnea Sjoberg",
                 "Magnus Tell", "Nadia Ferreira", "Otto Bramwell", "Petra Halloran", "Quentin Abele", "Rosa Ingram",
                 "Stellan Birk" });

        // The closing entry comes last; any names appended after it would be laid out in rows
        // below it.
        entries.push_back ({ Entry::closing, "Thank you for playing",
                             "And to everyone who turns a knob just to hear what happens next." });
        return entries;
    }();
    return list;
}
} // namespace veyra::thanks
