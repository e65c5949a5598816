// Reference writer and reader for the save-file tests: Mono's own BinaryFormatter over C# classes
// that mirror game/core/SaveData.h and game/core/Enums.h exactly (same names, fields and order).
// Compiled by mcs into an assembly named after the output file (tests use "Shatterhouse", the
// game's library name, and a long name), so the library name in the stream is that assembly's.
//
//   mono SaveTool.exe write OUT SPEC [OUT SPEC ...]   builds a SaveData from each SPEC, serializes to OUT
//   mono SaveTool.exe read FILE [FILE ...]            deserializes each FILE and prints its dump
//
// SPEC is a text file of operations applied in order, one per line (floats as IEEE bits in hex):
//   level 3 | roomType 2 | interstitialCounter 0x7fc00000 | hapticEnabled 1 | ...
//   ownedCharacters new [CAPACITY] | ownedCharacters null | ownedCharacters add 5
//   ownedWeapons add KEY TIER | ownedWeapons addnull | LIST removeat I | LIST clear
// Enumeration values may be any 32-bit number (a value a later version would name).
// The dump prints every field in declaration order; lists with capacity, size, version and every
// slot of _items (so the slots beyond the count are checked too). The C++ tests print the same.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public enum RoomType { Bedroom, Kitchen, LivingRoom, BossRoom }

public enum WeaponKey {
    Nokia, Anvil, Ball, Barrel, Bomb, Boot, Brick, C4, Clock, CRT, Dynamite, Fireworks, Grenade, Hammer,
    Iron, Ketchup, OldPhone, Piggybank, Plunger, Pot, Present, Pumpkin, Shield, Sink, Spade, Stone, Tire,
    Toaster, Torch, Utensil, Watermelon, Wrench, Dumbbell, Cake, FireExtinquisher, Skateboard, Crowbar,
    Wilson, TheRing, Snitch, HolyGrenade, WaspNest, Guitar, FlowerPot, MiniNuke
}

public enum CharacterKey {
    Normal, Robber, Boss, Hipster, Pimp, UmimplementedNormal0, Deadpool, Batman, CaptainAmerica, Hogman,
    Thor, Cyclops, Vampire, Effreet, Void, Scarecrow, WhiteWalker, UnimplementedSpecial1, Homer, Marge,
    UnimplementedMovies0, UnimplementedMovies1, UnimplementedMovies2, UnimplementedMovies3
}

[Serializable]
public class OwnedWeapon {
    public WeaponKey key;
    public int tier;
}

[Serializable]
public class SaveData {
    public int level;
    public RoomType roomType;
    public int roomIndex;
    public float interstitialCounter;
    public int chestKeyCount;
    public float skinProgress;
    public List<CharacterKey> ownedCharacters;
    public List<OwnedWeapon> ownedWeapons;
    public int coins;
    public WeaponKey skinRewardWeapon;
    public List<WeaponKey> weaponsUnlockableByAd;
    public List<CharacterKey> charactersUnlockableByAd;
    public int weaponsPurchasedByCoins;
    public int charactersPurchasedByCoins;
    public CharacterKey recentBoughtCharacter;
    public bool replaceCharacterSkin;
    public bool hapticEnabled;
    public bool soundEnabled;
}

public static class SaveTool {
    static int Main(string[] args) {
        try {
            if (args.Length >= 3 && args[0] == "write" && args.Length % 2 == 1) {
                for (int i = 1; i < args.Length; i += 2) Write(args[i], args[i + 1]);
                return 0;
            }
            if (args.Length >= 2 && args[0] == "read") {
                for (int i = 1; i < args.Length; i++) {
                    Console.Out.Write("=== " + args[i] + "\n");
                    Console.Out.Write(Read(args[i]));
                }
                return 0;
            }
            Console.Error.WriteLine("usage: SaveTool.exe write OUT SPEC [OUT SPEC ...] | read FILE [FILE ...]");
            return 2;
        } catch (Exception e) {
            Console.Error.WriteLine("SaveTool: " + e);
            return 1;
        }
    }

    static void Write(string outPath, string specPath) {
        var s = new SaveData();
        foreach (var raw in File.ReadAllLines(specPath)) {
            var line = raw.Trim();
            if (line.Length == 0 || line.StartsWith("#")) continue;
            Apply(s, line.Split(new[] { ' ' }, StringSplitOptions.RemoveEmptyEntries), line);
        }
        var formatter = new BinaryFormatter();
        using (var fs = File.Create(outPath)) formatter.Serialize(fs, s);
    }

    static void Apply(SaveData s, string[] w, string line) {
        switch (w[0]) {
        case "level": s.level = Int(w[1]); return;
        case "roomType": s.roomType = (RoomType)Int(w[1]); return;
        case "roomIndex": s.roomIndex = Int(w[1]); return;
        case "interstitialCounter": s.interstitialCounter = Float(w[1]); return;
        case "chestKeyCount": s.chestKeyCount = Int(w[1]); return;
        case "skinProgress": s.skinProgress = Float(w[1]); return;
        case "coins": s.coins = Int(w[1]); return;
        case "skinRewardWeapon": s.skinRewardWeapon = (WeaponKey)Int(w[1]); return;
        case "weaponsPurchasedByCoins": s.weaponsPurchasedByCoins = Int(w[1]); return;
        case "charactersPurchasedByCoins": s.charactersPurchasedByCoins = Int(w[1]); return;
        case "recentBoughtCharacter": s.recentBoughtCharacter = (CharacterKey)Int(w[1]); return;
        case "replaceCharacterSkin": s.replaceCharacterSkin = Int(w[1]) != 0; return;
        case "hapticEnabled": s.hapticEnabled = Int(w[1]) != 0; return;
        case "soundEnabled": s.soundEnabled = Int(w[1]) != 0; return;
        case "ownedCharacters": s.ownedCharacters = ListOp(s.ownedCharacters, w, x => (CharacterKey)Int(x[2])); return;
        case "ownedWeapons":
            s.ownedWeapons = ListOp(s.ownedWeapons, w, x => new OwnedWeapon { key = (WeaponKey)Int(x[2]), tier = Int(x[3]) });
            return;
        case "weaponsUnlockableByAd": s.weaponsUnlockableByAd = ListOp(s.weaponsUnlockableByAd, w, x => (WeaponKey)Int(x[2])); return;
        case "charactersUnlockableByAd":
            s.charactersUnlockableByAd = ListOp(s.charactersUnlockableByAd, w, x => (CharacterKey)Int(x[2]));
            return;
        }
        throw new Exception("bad recipe line: " + line);
    }

    static List<T> ListOp<T>(List<T> list, string[] w, Func<string[], T> item) {
        switch (w[1]) {
        case "null": return null;
        case "new": return w.Length > 2 ? new List<T>(Int(w[2])) : new List<T>();
        case "add": list.Add(item(w)); return list;
        case "addnull": list.Add(default(T)); return list;
        case "removeat": list.RemoveAt(Int(w[2])); return list;
        case "clear": list.Clear(); return list;
        }
        throw new Exception("bad list operation: " + string.Join(" ", w));
    }

    static int Int(string s) { return int.Parse(s, CultureInfo.InvariantCulture); }

    static float Float(string s) {
        uint bits = uint.Parse(s.StartsWith("0x") ? s.Substring(2) : s, NumberStyles.HexNumber, CultureInfo.InvariantCulture);
        return BitConverter.ToSingle(BitConverter.GetBytes(bits), 0);
    }

    static string Bits(float f) { return "0x" + BitConverter.ToUInt32(BitConverter.GetBytes(f), 0).ToString("x8"); }

    static string Read(string path) {
        object root;
        var formatter = new BinaryFormatter();
        using (var fs = File.OpenRead(path)) root = formatter.Deserialize(fs);
        var s = root as SaveData;
        if (s == null) throw new Exception("root is " + (root == null ? "null" : root.GetType().FullName));
        var b = new StringBuilder();
        Line(b, "level", s.level.ToString(CultureInfo.InvariantCulture));
        Line(b, "roomType", ((int)s.roomType).ToString(CultureInfo.InvariantCulture));
        Line(b, "roomIndex", s.roomIndex.ToString(CultureInfo.InvariantCulture));
        Line(b, "interstitialCounter", Bits(s.interstitialCounter));
        Line(b, "chestKeyCount", s.chestKeyCount.ToString(CultureInfo.InvariantCulture));
        Line(b, "skinProgress", Bits(s.skinProgress));
        Line(b, "ownedCharacters", ListDump(s.ownedCharacters, x => ((int)x).ToString(CultureInfo.InvariantCulture)));
        Line(b, "ownedWeapons", ListDump(s.ownedWeapons, x => x == null ? "null" : (int)x.key + ":" + x.tier));
        Line(b, "coins", s.coins.ToString(CultureInfo.InvariantCulture));
        Line(b, "skinRewardWeapon", ((int)s.skinRewardWeapon).ToString(CultureInfo.InvariantCulture));
        Line(b, "weaponsUnlockableByAd", ListDump(s.weaponsUnlockableByAd, x => ((int)x).ToString(CultureInfo.InvariantCulture)));
        Line(b, "charactersUnlockableByAd", ListDump(s.charactersUnlockableByAd, x => ((int)x).ToString(CultureInfo.InvariantCulture)));
        Line(b, "weaponsPurchasedByCoins", s.weaponsPurchasedByCoins.ToString(CultureInfo.InvariantCulture));
        Line(b, "charactersPurchasedByCoins", s.charactersPurchasedByCoins.ToString(CultureInfo.InvariantCulture));
        Line(b, "recentBoughtCharacter", ((int)s.recentBoughtCharacter).ToString(CultureInfo.InvariantCulture));
        Line(b, "replaceCharacterSkin", s.replaceCharacterSkin ? "1" : "0");
        Line(b, "hapticEnabled", s.hapticEnabled ? "1" : "0");
        Line(b, "soundEnabled", s.soundEnabled ? "1" : "0");
        return b.ToString();
    }

    static void Line(StringBuilder b, string name, string value) { b.Append(name).Append(' ').Append(value).Append('\n'); }

    static string ListDump<T>(List<T> list, Func<T, string> item) {
        if (list == null) return "null";
        const BindingFlags flags = BindingFlags.NonPublic | BindingFlags.Instance;
        var items = (T[])typeof(List<T>).GetField("_items", flags).GetValue(list);
        var version = (int)typeof(List<T>).GetField("_version", flags).GetValue(list);
        var parts = new string[items.Length];
        for (int i = 0; i < items.Length; i++) parts[i] = item(items[i]);
        return "capacity=" + items.Length + " size=" + list.Count + " version=" + version + " items=[" + string.Join(",", parts) + "]";
    }
}
