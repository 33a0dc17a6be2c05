// The first names a human is given when the hero first learns it, a grave bears, or a raised
// follower takes.
#include "creatures/Human.h"

namespace quarn {

// NAMES fixes the length at 90, so adding a name here means raising NAMES and adding one to
// FEMALE_NAMES as well. Too many entries fail to compile, but too few compile and leave null
// pointers at the tail, from which no std::string may be built. The order is only roughly
// alphabetical, with Zuduro between Norman and Oliver, so a binary search would miss names.
const std::array<const char*, Human::NAMES> Human::MALE_NAMES = {
    "Abner",   "Aiden",   "Amos",    "Arthur",   "Baldwin",  "Bernard", "Brian",    "Byron",
    "Caleb",   "Cedric",  "Corwin",  "Cyril",    "Damon",    "Declan",  "Dorian",   "Duncan",
    "Edmund",  "Egbert",  "Elijah",  "Ethan",    "Falkner",  "Fergus",  "Ferris",   "Francis",
    "Gabriel", "Gideon",  "Gilbert", "Giles",    "Harold",   "Herbert", "Horatio",  "Hubert",
    "Igor",    "Irvin",   "Isaac",   "Ivar",     "Jacob",    "Jerome",  "Joseph",   "Joshua",
    "Kendall", "Kenneth", "Kiefer",  "Konrad",   "Lambert",  "Leonard", "Lucas",    "Lyndon",
    "Magnus",  "Marcus",  "Milburn", "Morgan",   "Nathan",   "Nigel",   "Norman",   "Zuduro",
    "Oliver",  "Orson",   "Otis",    "Owen",     "Percival", "Patrick", "Philbert", "Philip",
    "Quimby",  "Quentin", "Quinn",   "Randolph", "Reginald", "Richard", "Rupert",   "Samuel",
    "Shamus",  "Sigmund", "Stewart", "Thomas",   "Titus",    "Tobias",  "Tristan",  "Udolf",
    "Uriah",   "Vaughan", "Vernon",  "Victor",   "Vincent",  "Walter",  "Warren",   "Wesley",
    "Wilbur",  "Zachary"};

// Shares NAMES with the male table, so one index range, 0 to 89, fits both. The entries point to
// string literals: nothing owns or frees them, and both tables are filled before the dynamic
// initialisation of static objects begins. Hayley stands before Hannah, so this order is not
// strictly alphabetical either.
const std::array<const char*, Human::NAMES> Human::FEMALE_NAMES = {
    "Agnes",    "Anita",    "Astrid",   "Audrey",    "Bella",     "Bianca",    "Brenda",
    "Brooke",   "Caitlin",  "Caroline", "Catherine", "Cynthia",   "Daphne",    "Deborah",
    "Deirdre",  "Drucilla", "Edith",    "Eileen",    "Eleanor",   "Evelyn",    "Fawn",
    "Faye",     "Fiona",    "Frida",    "Gabrielle", "Genevieve", "Guinevere", "Gwendolyn",
    "Hayley",   "Hannah",   "Harriet",  "Heather",   "Imogen",    "Ingrid",    "Irene",
    "Iris",     "Joanna",   "Judith",   "Juliet",    "Justine",   "Kathleen",  "Katrina",
    "Kayleigh", "Kirsten",  "Leah",     "Lilith",    "Lindsay",   "Lucia",     "Magda",
    "Marian",   "Miriam",   "Moira",    "Nadia",     "Natalie",   "Nicole",    "Nora",
    "Octavia",  "Odette",   "Olivia",   "Ophelia",   "Phoebe",    "Phyllis",   "Primrose",
    "Prudence", "Rachel",   "Renee",    "Rose",      "Ruth",      "Sabrina",   "Sharon",
    "Sheila",   "Sybil",    "Tanya",    "Tara",      "Teresa",    "Trixie",    "Ulrica",
    "Ursula",   "Valerie",  "Veronica", "Victoria",  "Vivian",    "Willow",    "Winifred",
    "Winona",   "Wynne",    "Xenia",    "Yvette",    "Yvonne",    "Zelene"};

} // namespace quarn
