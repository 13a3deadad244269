\version "2.24.0"
% The first Promenade of "Bilder einer Ausstellung" (Mussorgsky), all 24 bars of the
% piano original, note for note after Pavel Lamm's edition as engraved for the
% Mutopia Project (see README.md).
% Off the keyboard, so moved by an octave: in bars 9 to 24 the bass doubles its line
% an octave below down to G flat 1; every such note below C2 sounds an octave higher,
% where it meets the note it doubles, so that bar sounds the single upper note.
% Those bars are written here as they sound.

\header {
  title = "Bilder einer Ausstellung"
  subtitle = "Promenade"
  composer = "Modest Mussorgsky"
  tagline = ##f
}

right = {
  \key bes \major
  \tempo "Allegro giusto, nel modo russico, senza allegrezza, ma poco sostenuto"
  \time 5/4 g'4 f' bes' c''8 f'' d''4 |
  \time 6/4 c''8 f'' d''4 bes' c'' g' f' |
  \time 5/4 <bes d' g'>4 <a c' f'> <bes d' bes'> << { c''8 f'' d''4 } \\ { <c' a'>4 <f' a'> } >> |
  \time 6/4 << { c''8 f'' d''4 } \\ { <c' a'>4 <f' bes'> } >> <d' g' bes'>4 <e' g' c''> <g c' g'> <a c' f'> |
  \time 5/4 f'4 g' d' f'8 g' c'4 |
  \time 6/4 g'8 a' f'4 <f' f''> <f' d''> << { c''8 bes' f'4 } \\ { f'4 f' } >> |
  \time 5/4 f'4 g' d' f'8 g' ees'4 |
  \time 6/4 bes'8 c'' aes'4 <aes' aes''> <aes' f''> << { ees''8 des'' aes'4 } \\ { aes'4 aes' } >> |
  << { <aes aes'>4 <bes bes'> <aes aes'> <bes bes'>8 <c' c''> <ees' ees''> <bes bes'> <aes aes'>4 }
     \\ { ees'2. ees' } >> |
  <des' f' aes' des''>8 <ees' aes' c'' ees''> <f' aes' des'' f''> <aes' aes''>
  <ges' bes' ees'' ges''> <f' aes' des'' f''> <ees' aes' c'' ees''> <ges' ges''>
  <f' bes' des'' f''> <des' des''> <ees' aes' c'' ees''>4 |
  \time 5/4
  << { <aes aes'>4 <bes bes'> <aes aes'> <bes bes'>8 <c' c''> <ees' ees''> <bes bes'> }
     \\ { ees'2. ees'4~ ees'8 r } >> |
  \time 6/4
  << { <c' c''>4 <d' d''> <c' c''> <d' d''>8 <f' f''> <g' g''> <d' d''> <c' c''>4 }
     \\ { g'2. g' } >> |
  <f' a' c'' f''>8 <g' c'' e'' g''> <a' c'' f'' a''> <c'' c'''> <bes' d'' g'' bes''>
  <a' c'' f'' a''> <g' c'' e'' g''> <bes' bes''> <a' d'' f'' a''> <f' f''> <g' c'' e'' g''>4 |
  << { a''8 e'' } \\ { <a' c''>4 } >> <f' d'' f''>4 <a' c'' a''> <e' bes' d''> <a' c'' a''> <e' bes' d''> |
  << { f''8 c'' } \\ { <f' a'>4 } >> <f' bes' d''>4 <f' a' f''> <f' bes' d''>
  << { f''8 c'' } \\ { <f' a'>4 } >> <f' bes' d''>4 |
  << { <g' c''>4 } \\ { ees'8 e' } >> <c' f' a'>4 <d' f' bes'>
  << { <g' c''>4 } \\ { ees'8 e' } >> <c' f' a'>4 << { bes'8 d'' } \\ { <d' f'>4 } >> |
  <e' g' c''>4 <c' d' f' a'> <e' g' c''> <f' f''> <ees' g' bes' ees''>8 <d' d''> <c' f' a' c''> <d' f' bes'> |
  <c' f' c''>4 <d' f' d''> <f' a' c'' f''> <g' bes' ees'' g''>8 <bes' bes''> <f' f''>4 <g' g''> |
  <f' f''>4 <ees' g' bes' ees''>8 <d' d''> <c' f' a' c''> <d' f' bes'> <c' f' c''>4 <d' f' d''> <f' a' c'' f''> |
  <g' bes' ees'' g''>8 <bes' bes''> <f' f''>4 <g' g''> <f' f''> g' f' |
  <g' bes' e'' g''>8 <bes' bes''> <f' f''>4 <g' g''> <f' f''> <bes ees' g'> <a c' f'> |
  <bes f' bes'>4 <c' f' a' c''>8 <f' f''> <d' f' bes' d''>4 <c' f' a' c''>8 <f' f''> <d' f' bes' d''>4 <bes d' f' bes'> |
  <c' ees' g' c''>4 <g c' e' g'> <a c' f'> <g d' g'> <a c' f'> <bes d' bes'> |
  <c' f' a' c''>8 <f' f''> <d' f' bes' d''>4 <bes d' g' bes'> <ees' g' c'' ees''> <c' f' a' c''> <d' f' bes'> \bar "|."
}

left = {
  \key bes \major \clef bass
  R1*5/4 | R1*6/4 |
  <g, g>4 <a, f> <g, g> <f, f> <d, d> |
  <f, f>4 <bes, bes> <g, g> <c, c> <e, e> <f, f> |
  R1*5/4 |
  r4 r <f, f> <bes, bes> <g, g> <f, f> |
  R1*5/4 |
  r4 r <aes, aes> <des des'> <bes, bes> <aes, aes> |
  % From here on the octaves below C2 sound as their upper note alone.
  ges,2 f,4 ges, ges, <ges, ges> |
  <f, f>8 <ees, ees> <des, des>4 <ees, ees>8 <f, f> <aes, aes>4 <bes, bes> <aes, aes> |
  ges,2 f,4 ges, <ges, ges>8 r |
  bes,2 a,4 bes, bes, <bes, bes> |
  <a, a>8 <g, g> <f, f>4 <g, g>8 <a, a> <c c'>4 <d d'> <c c'> |
  <a, a>4 <bes, bes> <f, f> <g, g> <f, f> <g, g> |
  <d, d>4 <g, g> <d, d> <g, g> <d, d> <g, g> |
  <c, c>4 <f, f> <g, g> <c, c> <f, f> <g, g> |
  <c, c>4 f, <c, c> f, g, a,8 bes, |
  a,4 bes, a, g, f, g, |
  f,4 g, a,8 bes, a,4 bes, a, |
  g,4 f, g, f, g f |
  <c, c>4 f, g, f, <ees, ees> <f, f> |
  <d, d>4 <c, c> bes, a, g, <g, g> |
  <c, c>4 <e, e> <f, f> bes, a, g, |
  f,4 bes, <g, g> <c, c> <f, f> <bes, bes> \bar "|."
}

music = \new PianoStaff << \new Staff \right \new Staff \left >>

\score { \music \layout { } }
% B is a quarter note: 83 a minute lasts the player's 720 ms.
\score { \music \midi { \tempo 4 = 83 } }
